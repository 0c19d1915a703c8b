/*
 * Tells how a style behaves, which window region it has and which BackColor it brings along. The
 * region follows from the corner value in StyleTable, while the colours have a table of their own.
 * A style out of range has the traits and region of style 1, but the system button face as its
 * colour.
 */
#include "ButtonLooks.h"

#include "ButtonColours.h"

namespace controls {
namespace {

// A scheme colour: base lightened by an amount.
struct SchemeColour
{
    Colour base;
    double lighten = 0;
};

struct StyleColours
{
    int style;
    SchemeColour schemes[3];
};

constexpr StyleColours BackColors[] = {
    { 2, { { 0xE7EBEC }, { 0xDBEEF3 }, { 0xFCF1F0 } } },
    { 3, { { 0xFDECE0 }, { 0xDEEDE8 }, { 0xD4D4D4, 0.06 } } },
    { 5, { { 0xFCE1CA }, { 0xBAD6D4 }, { 0xBA9EA0, 0.15 } } },
    { 8, { { 0xFFD1AD }, { 0xBAD6D4 }, { 0xE3DFE0 } } },
    { 9, { { 0xFFD1AD }, { 0xBAD6D4 }, { 0xE1D6D5 } } },
    { 10, { { 0xFFD1AD }, { 0xBAD6D4 }, { 0xE3DFE0 } } },
};

} // namespace

const StyleTraits &traitsOf(int style)
{
    return StyleTable[style >= 0 && style < ButtonStyleCount ? style : 1];
}

QRegion ButtonRegion(int style, int width, int height)
{
    const int corner = traitsOf(style).corner;
    if (corner <= 0)
        return {};
    QRegion region(0, 0, width, height);
    // Pixels cut from the top-left corner, mirrored onto the others.
    const QRect cuts[] = { { 0, 0, 1, 1 }, { 1, 0, 1, 1 }, { 0, 1, 1, 1 } };
    for (int i = 0; i < (corner >= 4 ? 3 : 1); ++i) {
        const QRect cut = cuts[i];
        region -= cut;
        // Mirroring takes x to width − 1 − x: in a button 20 wide, the cut at x = 1 moves by 17 to
        // 18.
        region -= cut.translated(width - 1 - 2 * cut.x(), 0);
        region -= cut.translated(0, height - 1 - 2 * cut.y());
        region -= cut.translated(width - 1 - 2 * cut.x(), height - 1 - 2 * cut.y());
    }
    return region;
}

bool StyleBackColor(int style, int scheme, platform::OLE_COLOR &colour)
{
    for (const StyleColours &row : BackColors) {
        if (row.style != style)
            continue;
        // The output colour is left untouched here, so the caller has to look at the result first.
        if (scheme < 0 || scheme > 2)
            return false;
        const SchemeColour &c = row.schemes[scheme];
        colour = static_cast<platform::OLE_COLOR>(c.lighten > 0 ? ShiftColor(c.base, c.lighten) : c.base);
        return true;
    }
    // Styles without a row get this whatever the scheme, even 3.
    colour = platform::systemColor(platform::COLOR_BTNFACE);
    return true;
}

} // namespace controls

/*
 * Implements a push button with selectable styles, whose settings are kept in one props structure.
 * Painting copies them into a scene and draws the image rendered from it, so a setter that affects
 * the looks stores its value, updates what depends on it and calls Redraw. Redraw can first
 * replace the native style when the platform has no visual styles. Load swaps in all stored
 * settings at once, then rebuilds the access key, pointer, outline and subclassing that rest on
 * them.
 */
#include "StoredFont.h"
#include "vxbuttonPrivate.h"

#include <PropertyBag.h>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <Shell.h>
#include <Twips.h>

namespace controls {
namespace {

// The button is never smaller than 220 twips either way.
const int MinimumSide = platform::pixelsFromTwips(220);

Colour translated(platform::OLE_COLOR colour)
{
    return platform::translateColor(colour);
}

// VB pointer shapes; 99 is the custom MouseIcon.
Qt::CursorShape pointerShape(int pointer)
{
    // The position in the table is the pointer number, so the order must stay: 2 gives the cross
    // and 11 the wait cursor.
    constexpr Qt::CursorShape Shapes[] = { Qt::ArrowCursor, Qt::ArrowCursor, Qt::CrossCursor, Qt::IBeamCursor,
        Qt::ArrowCursor, Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor,
        Qt::SizeHorCursor, Qt::UpArrowCursor, Qt::WaitCursor, Qt::ForbiddenCursor, Qt::BusyCursor,
        Qt::WhatsThisCursor, Qt::SizeAllCursor };
    // Numbers outside 0 to 15 give the arrow, among them a 99 that has no MouseIcon.
    return pointer >= 0 && pointer < int(std::size(Shapes)) ? Shapes[pointer] : Qt::ArrowCursor;
}

} // namespace

vxbutton::vxbutton(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>(this))
{
    // Lets moves arrive with no button held, which hover effects need.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(MinimumSide, MinimumSide);
    // A newly placed button.
    d->props.ButtonStyle = NativeButtonStyle;
    d->props.ShowFocusRect = true;
    d->props.Caption = objectName().isEmpty() ? WrittenCaptionAbsent : objectName();
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    setFont(tahoma);
    // Brings colours and focus rectangle in line with the style set above.
    d->ApplyStyleDefaults();
    d->SetAccessKey();
    d->Redraw();
}

vxbutton::~vxbutton()
{
    // The hooks come off while the button's state still exists, since messages would otherwise
    // reach an owner that is being destroyed.
    d->subclasser.UnsubclassAllWindows();
}

void vxbutton::Load(platform::IPropertyBag *stored)
{
    // The font used when none is stored. WriteProperties works out the same one, and the two must
    // agree for a button with its parent's font to load back unchanged.
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    // Read first, because setFont and setEnabled below can raise change events, and these call
    // Redraw, which looks at the new style.
    d->props = ReadButtonProperties(stored);
    setFont(ReadFontProperty(stored, QStringLiteral("Font"), ambient));
    setEnabled(platform::ReadProperty(stored, QStringLiteral("Enabled"), true).toBool());
    if (isVisible())
        QWidget::setToolTip(QString());
    d->SetAccessKey();
    d->applyPointer();
    d->ApplyRegion();
    d->setupSubclassing();
    d->Redraw();
}

void vxbutton::WriteProperties(platform::IPropertyBag *bag) const
{
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    WriteButtonProperties(bag, d->props);
    WriteFontProperty(bag, QStringLiteral("Font"), font(), ambient);
    platform::WriteProperty(bag, QStringLiteral("Enabled"), isEnabled(), true);
}

// --- looks -------------------------------------------------------------------------------

void vxbutton::Impl::Redraw()
{
    // The fallback is written into props, so it also replaces the style that WriteProperties will
    // save. The scheme goes back to 0 and the colours and outline are redone to suit.
    if (props.ButtonStyle == NativeButtonStyle && !VisualStylesOn()) {
        props.ButtonStyle = FallbackButtonStyle;
        props.ColorScheme = 0;
        ApplyStyleDefaults();
        ApplyRegion();
    }
    q->update();
}

void vxbutton::Impl::ApplyRegion()
{
    // The outline depends on style and size, so this must run again when either changes. An empty
    // region stands for the full rectangle, and the mask is then removed.
    const QRegion region = ButtonRegion(props.ButtonStyle, q->width(), q->height());
    if (region.isEmpty())
        q->clearMask();
    else
        q->setMask(region);
}

// Overwrites ForeColor, the focus rectangle setting and, where the style has its own, BackColor.
// Load does not call it directly, as that would discard the stored colours.
void vxbutton::Impl::ApplyStyleDefaults()
{
    platform::OLE_COLOR back = props.BackColor;
    // Keeps the present BackColor when the style offers none.
    if (StyleBackColor(props.ButtonStyle, props.ColorScheme, back))
        props.BackColor = back;
    props.ForeColor = platform::systemColor(platform::COLOR_BTNTEXT);
    props.ShowFocusRect = traitsOf(props.ButtonStyle).focusRectByDefault;
    // Style 4 switches the flag on; other styles leave it as it was.
    if (props.ButtonStyle == 4)
        props.PicturePushOnHover = true;
}

void vxbutton::Impl::StyleSchemeDefault()
{
    // A negative entry means that the style keeps the current scheme.
    const int scheme = traitsOf(props.ButtonStyle).schemeOnChange;
    if (scheme >= 0)
        props.ColorScheme = scheme;
}

bool vxbutton::Impl::VisualStylesOn()
{
    // Asked once and then remembered. The fusion and windows styles count as having no visual
    // styles, whatever the letter case of the name.
    if (!visualStyles) {
        const QString name = q->style()->name();
        visualStyles = name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
    }
    return *visualStyles;
}

FaceState vxbutton::Impl::faceState() const
{
    if (!q->isEnabled())
        return FaceState::Disabled;
    // Being disabled goes before a set Value, and that goes before the mouse state. Value counts
    // only in modes 1 and 2, and only for styles that draw it pressed.
    if ((props.Mode == 1 || props.Mode == 2) && props.Value && traitsOf(props.ButtonStyle).valueDrawsPressed)
        return FaceState::Pressed;
    // The numbers in drawState must match the FaceState values.
    return static_cast<FaceState>(drawState);
}

// Gathers all that the renderer needs into one value, with system colours already translated, so
// drawing does not read props itself.
ButtonScene vxbutton::Impl::scene() const
{
    ButtonScene scene;
    ButtonFace &face = scene.face;
    face.width = q->width();
    face.height = q->height();
    face.style = props.ButtonStyle;
    face.scheme = props.ColorScheme;
    face.state = faceState();
    face.valueOn = (props.Mode == 1 || props.Mode == 2) && props.Value;
    face.hasFocus = hasFocus;
    face.keyboardFocus = hasFocus && keyboardFocus;
    face.isDefault = isDefault;
    face.parentActive = parentActive;
    face.showFocusRect = props.ShowFocusRect;
    face.back = translated(props.BackColor);
    face.fore = translated(props.ForeColor);
    face.foreHover = translated(props.ForeColorHover);
    face.grayText = translated(platform::systemColor(platform::COLOR_GRAYTEXT));

    ButtonCaption &caption = scene.caption;
    caption.text = props.Caption;
    caption.font = q->font();
    caption.align = props.CaptionAlign;
    caption.effects = props.CaptionEffects;
    caption.rightToLeft = props.RightToLeft;
    caption.dropDownSymbol = props.DropDownSymbol;
    caption.dropDownSeparator = props.DropDownSeparator;

    ButtonPictures &pictures = scene.pictures;
    pictures.normal = props.PictureNormal;
    pictures.hot = props.PictureHot;
    pictures.down = props.PictureDown;
    pictures.align = props.PictureAlign;
    pictures.effectOnOver = props.PictureEffectOnOver;
    pictures.effectOnDown = props.PictureEffectOnDown;
    pictures.pushOnHover = props.PicturePushOnHover;
    pictures.shadow = props.PictureShadow;
    pictures.opacity = props.PictureOpacity;
    pictures.opacityOnOver = props.PictureOpacityOnOver;
    pictures.disabledMode = props.DisabledPictureMode;
    pictures.useMask = props.UseMaskColor;
    pictures.mask = translated(props.MaskColor);

    scene.palette = q->palette();
    // This method is const and cannot ask for the style's name, so an answer not yet known counts
    // as no. Redraw has normally fetched it by then when the style is native.
    if (props.ButtonStyle == NativeButtonStyle && visualStyles.value_or(false))
        scene.nativeStyle = q->style();
    scene.widget = q;
    scene.dpi = q->logicalDpiY();
    return scene;
}

void vxbutton::Impl::setDrawState(int state)
{
    // Repeated reports of the same state cause no repaint.
    if (drawState == state)
        return;
    drawState = state;
    Redraw();
}

void vxbutton::Impl::applyPointer()
{
    // HandPointer wins over MousePointer. A 99 without an icon falls through to pointerShape and
    // gives the arrow, while 0 removes the button's own cursor so that the parent's shows.
    if (props.HandPointer)
        q->setCursor(Qt::PointingHandCursor);
    else if (props.MousePointer == 99 && !props.MouseIcon.isNull())
        q->setCursor(QCursor(QPixmap::fromImage(props.MouseIcon)));
    else if (props.MousePointer == 0)
        q->unsetCursor();
    else
        q->setCursor(pointerShape(props.MousePointer));
}

void vxbutton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Builds a new scene for each paint, so changes to props appear at the next update.
    painter.drawImage(QPoint(0, 0), renderButton(d->scene(), devicePixelRatioF()));
}

void vxbutton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Without a new mask the button would stay clipped to the outline of its old size.
    d->ApplyRegion();
    d->Redraw();
}

void vxbutton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        // A disabled button gets no mouse events that could take its tooltip down.
        if (!isEnabled())
            d->hideTooltip();
        d->Redraw();
        break;
    case QEvent::FontChange:
    // Font and palette both go into the scene, so either change needs a repaint.
    case QEvent::PaletteChange:
        d->Redraw();
        break;
    default:
        break;
    }
}

void vxbutton::showEvent(QShowEvent *event)
{
    // The button's own tooltip replaces the host's while it is shown.
    QWidget::setToolTip(QString());
    QWidget::showEvent(event);
}

void vxbutton::hideEvent(QHideEvent *event)
{
    d->hideTooltip();
    // Hands the text back to Qt while the button is hidden, as setToolTip does; showEvent clears
    // it again.
    QWidget::setToolTip(d->props.ToolTip);
    QWidget::hideEvent(event);
}

void vxbutton::OpenWebsite(const QString &address)
{
    platform::shellOpen(address);
}

// --- properties --------------------------------------------------------------------------

int vxbutton::ButtonStyle() const
{
    return d->props.ButtonStyle;
}
void vxbutton::setButtonStyle(int value)
{
    d->props.ButtonStyle = value;
    // The scheme is chosen before the defaults, because the default back colour depends on style
    // and scheme together.
    d->StyleSchemeDefault();
    d->ApplyStyleDefaults();
    d->ApplyRegion();
    d->Redraw();
}

int vxbutton::ColorScheme() const
{
    return d->props.ColorScheme;
}
void vxbutton::setColorScheme(int value)
{
    d->props.ColorScheme = value;
    // Only the scheme changes here; BackColor and the other colours stay as they were.
    d->Redraw();
}

platform::OLE_COLOR vxbutton::BackColor() const
{
    return d->props.BackColor;
}
void vxbutton::setBackColor(platform::OLE_COLOR value)
{
    d->props.BackColor = value;
    // Setting a colour moves the button to scheme 3, except in style 4, which keeps its scheme.
    if (d->props.ButtonStyle != 4)
        d->props.ColorScheme = 3;
    d->Redraw();
}

QString vxbutton::Caption() const
{
    return d->props.Caption;
}
void vxbutton::setCaption(const QString &value)
{
    d->props.Caption = value;
    // Follows each caption change, so the access key does not stay with the old text.
    d->SetAccessKey();
    d->Redraw();
}

bool vxbutton::Value() const
{
    return d->props.Value;
}
void vxbutton::setValue(bool value)
{
    // Stored in every mode, though the drawing takes notice of it only in modes 1 and 2.
    d->props.Value = value;
    d->Redraw();
}

bool vxbutton::IsDefault() const
{
    return d->isDefault;
}
void vxbutton::setIsDefault(bool value)
{
    d->isDefault = value;
    d->Redraw();
}

int vxbutton::DrawState() const
{
    return d->drawState;
}

void vxbutton::setMousePointer(int value)
{
    d->props.MousePointer = value;
    d->applyPointer();
}
int vxbutton::MousePointer() const
{
    return d->props.MousePointer;
}
void vxbutton::setHandPointer(bool value)
{
    d->props.HandPointer = value;
    d->applyPointer();
}
bool vxbutton::HandPointer() const
{
    return d->props.HandPointer;
}
void vxbutton::setMouseIcon(const QImage &value)
{
    d->props.MouseIcon = value;
    d->applyPointer();
}
QImage vxbutton::MouseIcon() const
{
    return d->props.MouseIcon;
}

void vxbutton::setToolTip(const QString &value)
{
    d->props.ToolTip = value;
    // While the button is visible Qt's own tooltip stays empty, so two tips cannot appear
    // together; the new text waits in props.
    if (!isVisible())
        QWidget::setToolTip(value);
}
QString vxbutton::ToolTip() const
{
    return d->props.ToolTip;
}

} // namespace controls

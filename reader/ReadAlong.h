#pragma once

#include <QObject>
#include <functional>
#include <optional>

namespace textbox {
class TextBox;
}

namespace reader {

// Shows the meaning of the word being spoken in the translation panel, in step with the highlight
// but never in its way: the word is looked up only once the text box has painted its highlight,
// and only the latest word is, so a slow lookup never holds back the next highlight.
class ReadAlong : public QObject
{
public:
    // canFollow says whether the panel is there to be read (shown, beside the spoken text); show
    // puts a word into the panel.
    ReadAlong(
        textbox::TextBox *text, std::function<bool()> canFollow, std::function<void(const QString &)> show);

    // A word event: the range of the text just highlighted.
    void wordSpoken(qsizetype start, qsizetype length);
    // The person chose a word themselves; the panel keeps it until speaking starts again.
    void takeOver();
    // A new Speak: the panel follows the speech again.
    void restart();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLatestWord();

    struct Range
    {
        qsizetype start;
        qsizetype end;
    };

    textbox::TextBox *m_text;
    std::function<bool()> m_canFollow;
    std::function<void(const QString &)> m_show;
    bool m_following = true;
    // The latest word not shown yet, and whether the paint of its highlight is still to come.
    std::optional<Range> m_pending;
    bool m_awaitingPaint = false;
};

} // namespace reader

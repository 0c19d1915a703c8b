#include "ReaderWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString NotFound = QStringLiteral("无");

class TranslationPanel : public ReaderWindow
{
protected:
    QString lookUp(const QString &word) const
    {
        get<QLineEdit>("Text2")->setText(word);
        return get<QPlainTextEdit>("Text3")->toPlainText();
    }
};

TEST_F(TranslationPanel, StartsHiddenWithItsControlsInTheFrame)
{
    EXPECT_EQ(window->Width(), 9240);
    EXPECT_EQ(button("trans")->Caption(), QStringLiteral("英汉单词翻译"));
    auto *frame = get<QGroupBox>("Frame4");
    EXPECT_EQ(frame->title(), QStringLiteral("英汉翻译"));
    EXPECT_GE(frame->mapTo(window.get(), QPoint()).x(), window->width()) << "out of sight";

    const std::tuple<const char *, QRect> boxes[] = {
        { "Text2", { 144, 16, 233, 25 } },
        { "Text3", { 16, 80, 377, 273 } },
    };
    for (const auto &[name, rect] : boxes) {
        EXPECT_EQ(get<QWidget>(name)->parentWidget(), frame) << name;
        EXPECT_EQ(get<QWidget>(name)->geometry(), rect) << name;
    }
    const std::tuple<const char *, const char *, QPoint> labels[] = {
        { "Label2", "请输入你要翻译的单词：", { 8, 24 } },
        { "Label3", "译意：", { 16, 56 } },
    };
    for (const auto &[name, caption, position] : labels) {
        EXPECT_EQ(get<QLabel>(name)->text(), QString::fromUtf8(caption)) << name;
        EXPECT_EQ(get<QLabel>(name)->pos(), position) << name;
    }
    EXPECT_TRUE(get<QLineEdit>("Text2")->text().isEmpty());
    EXPECT_TRUE(get<QPlainTextEdit>("Text3")->toPlainText().isEmpty());
}

TEST_F(TranslationPanel, TransSlidesThePanelInAndOutAndDriftsLeft)
{
    const int left = window->Left();
    get<QLineEdit>("Text2")->setText(QStringLiteral("apple"));
    const QString meaning = get<QPlainTextEdit>("Text3")->toPlainText();
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        button("trans")->click();
        EXPECT_EQ(window->Width(), 15490);
        EXPECT_EQ(window->Left(), left - 100 * (cycle - 1) - 3100);
        EXPECT_EQ(button("trans")->Caption(), QStringLiteral("关闭"));
        const QWidget *frame = get<QGroupBox>("Frame4");
        EXPECT_LE(frame->mapTo(window.get(), QPoint(frame->width(), 0)).x(), window->width())
            << "the whole panel is in view";

        button("trans")->click();
        EXPECT_EQ(window->Width(), 9240);
        EXPECT_EQ(window->width(), 616);
        EXPECT_EQ(window->Left(), left - 100 * cycle);
        EXPECT_EQ(button("trans")->Caption(), QStringLiteral("英汉单词翻译"));
    }
    EXPECT_EQ(get<QLineEdit>("Text2")->text(), QStringLiteral("apple")) << "hiding keeps the contents";
    EXPECT_EQ(get<QPlainTextEdit>("Text3")->toPlainText(), meaning);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(TranslationPanel, EveryChangeLooksTheWordUpInTheShippedDictionary)
{
    const QString apple = lookUp(QStringLiteral("apple"));
    EXPECT_NE(apple, NotFound);
    EXPECT_TRUE(apple.contains(QStringLiteral("苹果"))) << apple.toStdString();

    const std::pair<const char *, QString> cases[] = {
        { "Apple", apple },
        { "APPLE", apple },
        { "apple ", NotFound },
        { " apple", NotFound },
        { "", NotFound },
        { "zzzzqx", NotFound },
        { "中文", NotFound },
        { "3d", NotFound },
    };
    for (const auto &[word, meaning] : cases)
        EXPECT_EQ(lookUp(QString::fromUtf8(word)), meaning) << word;

    // What the user types into the meaning box lasts until the next change of the word.
    get<QPlainTextEdit>("Text3")->setPlainText(QStringLiteral("my note"));
    get<QLineEdit>("Text2")->insert(QStringLiteral("a"));
    EXPECT_EQ(get<QPlainTextEdit>("Text3")->toPlainText(), NotFound);
    get<QLineEdit>("Text2")->backspace();
    EXPECT_EQ(get<QPlainTextEdit>("Text3")->toPlainText(), NotFound) << "the empty word";
    EXPECT_TRUE(logLines().isEmpty());
}

} // namespace

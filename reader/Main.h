#pragma once

#include <QWidget>
#include <memory>

namespace platform {
class SpVoice;
}

namespace reader {

// The reader window: the text to read, the speech controls, the event log, word highlighting,
// text and wave files and the word translation panel.
class Main : public QWidget
{
    Q_OBJECT

public:
    // Window creation: registers the control libraries, then builds the controls.
    explicit Main(QWidget *parent = nullptr);
    // Window unload: releases Voice.
    ~Main() override;

    // Window load. On failure the start-up error box has been shown and answered and Voice is
    // released: the program must end without showing the window.
    bool Load();

    void AppendLog(const QString &first, const QString &second);
    void ButtonStates(bool speaking, bool paused);
    void AddEvent(const QStringList &fields);
    void Highlight(long start, long length);
    // Opens a text or document file as "来自文件" does after its dialog.
    void openTextFile(const QString &path);

    quint32 SpeakFlags() const;
    bool Speaking() const;
    bool Paused() const;
    platform::SpVoice *Voice() const;

    // The window's left edge and width in twips, as the form keeps them.
    int Left() const;
    int Width() const;

protected:
    // Files dropped on the window open as "来自文件" opens them.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace reader

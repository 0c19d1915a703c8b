#pragma once

#include "Main.h"

class QString;
class TestSink;
namespace textbox {
class TextBox;
}

// The loaded, shown window, speaking English on a sink of the benchmark's own.
struct SpeakingReader
{
    bool load(const TestSink &sink);
    // Opens the file as a person does and runs the window until the text box shows it.
    bool open(const QString &path);
    textbox::TextBox *text() const;

    reader::Main window;
};

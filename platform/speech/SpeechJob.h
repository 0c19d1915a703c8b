#pragma once

#include "SpTokens.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace platform {

class AudioSink;

// One Speak call waiting for or being spoken by the worker.
struct SpeechJob
{
    enum Source { Text, TextFile, WaveFile };

    long stream = 0;
    quint64 generation = 0;
    Source source = Text;
    QString text; // the text, or the file's path
    quint32 flags = 0;
    SpObjectToken voice;
    std::shared_ptr<AudioSink> sink;
};

// What the worker reads while speaking: settings may change mid-speech and take effect at once.
struct SpeechControls
{
    std::atomic<long> rate = 0;
    std::atomic<long> volume = 100;
    std::atomic<quint64> generation = 0;
};

} // namespace platform

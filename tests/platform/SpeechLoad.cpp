// Speak, Pause, Resume and Stop in quick, seeded random order for many cycles, under the
// sanitizers, to find races, leaks and hangs that a single test does not reach. Minutes long,
// so it is run by hand rather than in the suite:
//   build/checked/bin/speech_load [cycles] [seed]
// It prints resident memory as it goes and fails when a cycle hangs or memory keeps growing.

#include "AudioServer.h"
#include "ResidentMemory.h"
#include "SpVoice.h"
#include "SpeechRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

using namespace platform;

namespace {
const QStringList Texts = {
    QStringLiteral("One two three four five six seven eight nine ten."),
    QStringLiteral("今天天气很好，我们去公园散步吧。"),
    QStringLiteral("<speak>Hello <emphasis>there</emphasis>, world.</speak>"),
    QStringLiteral("A"),
    QString(),
};

// Runs the event loop briefly so queued events are delivered while speech goes on.
void deliverEvents(QRandomGenerator &random)
{
    QElapsedTimer timer;
    timer.start();
    const int ms = random.bounded(30);
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

int run(const QStringList &args)
{
    const int cycles = args.value(1, QStringLiteral("5000")).toInt();
    QRandomGenerator random(args.value(2, QStringLiteral("1")).toUInt());

    TestSink sink;
    if (!sink.isLoaded()) {
        std::fprintf(stderr, "speech_load: no audio server to load a sink on\n");
        return 2;
    }
    SpVoice voice;
    voice.setAudioOutput(outputNamed(voice, sink.name()));
    long words = 0;
    QObject::connect(&voice, &SpVoice::Word, [&words] { ++words; });

    double settledMiB = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const QString &text = Texts.at(random.bounded(Texts.size()));
        const quint32 purge = random.bounded(2) ? SVSFPurgeBeforeSpeak : SVSFDefault;
        voice.Speak(text, SVSFlagsAsync | purge);
        deliverEvents(random);
        switch (random.bounded(4)) {
        case 0:
            voice.Pause();
            deliverEvents(random);
            voice.Resume();
            break;
        case 1:
            voice.Speak(QString(), SVSFPurgeBeforeSpeak);
            break;
        case 2:
            voice.setRate(random.bounded(-10, 11));
            break;
        default:
            break;
        }
        deliverEvents(random);
        if (cycle % 50 == 0) {
            // Everything queued must end, and speech after it must be spoken to its end: a purge
            // marks the streams done at once, so only a stream spoken after it shows that the
            // voice's thread is free again.
            voice.Speak(QString(), SVSFPurgeBeforeSpeak);
            voice.Speak(QStringLiteral("Done."), SVSFlagsAsync);
            if (!voice.WaitUntilDone(30000)) {
                std::fprintf(stderr, "speech_load: cycle %d did not end within 30 s\n", cycle);
                return 1;
            }
        }
        // The sanitizer holds freed memory back (256 MiB) until its quarantine is full, which
        // takes the first thousand cycles.
        if (cycle == 1000)
            settledMiB = residentMiB();
        if (cycle % 500 == 0)
            std::printf("cycle %d: %.0f MiB resident, %ld word events\n", cycle, residentMiB(), words);
    }
    const double lastMiB = residentMiB();
    // Allocator caches settle in the first cycles; steady growth after that is a leak.
    if (settledMiB > 0 && lastMiB > settledMiB + 64) {
        std::fprintf(
            stderr, "speech_load: resident memory grew from %.0f to %.0f MiB\n", settledMiB, lastMiB);
        return 1;
    }
    std::printf("speech_load: %d cycles done\n", cycles);
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const SpError &error) {
        std::fprintf(stderr, "speech_load: %s\n", qPrintable(error.description()));
        return 1;
    }
}

#include "StreamSpeaker.h"

#include "AudioConverter.h"
#include "AudioPipe.h"
#include "AudioSink.h"
#include "Espeak.h"
#include "EventPacer.h"
#include "MarkupTranslator.h"
#include "SpError.h"
#include "SpVoice.h"
#include "SpeechFiles.h"
#include "SynthesisCrew.h"
#include "TextChunker.h"
#include "VoiceList.h"
#include "Visemes.h"

#include <QDebug>
#include <QScopeGuard>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

namespace platform {

namespace {
// The platform's feature flag of a stressed phoneme or viseme.
constexpr long PhonemeStressed = 0x10000;
// Audio level events a few times per second.
constexpr int LevelWindowMilliseconds = 250;

bool wantsMarkup(const SpeechJob &job, const QString &text)
{
    if (job.flags & SVSFIsNotXML)
        return false;
    if (job.flags & SVSFIsXML)
        return true;
    return text.trimmed().startsWith(u'<');
}

long audioLevel(double sumOfSquares, qint64 count)
{
    if (count <= 0 || sumOfSquares <= 0)
        return 0;
    // -60 dB of full scale and below is silence, full scale is 100.
    const double rms = std::sqrt(sumOfSquares / double(count)) / 32768.0;
    const double decibels = 20.0 * std::log10(std::max(rms, 1e-9));
    return std::lround(std::clamp((decibels + 60.0) / 60.0 * 100.0, 0.0, 100.0));
}

// Rate -10..10 as the engine's speed: geometric, +10 three times faster than 0. The engine speaks
// no slower than its minimum, reached at -7; below that, longer pauses between words (in the
// engine's 10 ms units, for -10, -9, -8) bring -10 near three times slower than 0, so that
// every step sounds different. Chinese has a word for every character, so it takes shorter
// pauses (measured: -10 is 3.1 times slower in English and in Mandarin).
void setPace(espeak::Request &request, long rate, bool wordPerCharacter)
{
    constexpr int WordGaps[] = { 9, 6, 3 };
    constexpr int CharacterGaps[] = { 6, 4, 2 };
    rate = std::clamp(rate, -10L, 10L);
    const double wpm = espeak::NormalWordsPerMinute * std::pow(3.0, double(rate) / 10.0);
    request.wordsPerMinute
        = std::clamp(int(std::lround(wpm)), espeak::MinimumWordsPerMinute, espeak::MaximumWordsPerMinute);
    if (rate < -7)
        request.wordGap = wordPerCharacter ? CharacterGaps[rate + 10] : WordGaps[rate + 10];
}
// espeak-ng raises more word events while it reads a number, each after the first shifted one
// character to the right ("1234567" alternates between its start and the "2"; "word213" gives
// "213" and then "13 "). Such an echo is mapped back onto the number it reads, so the selection
// always covers one whole token of the caller's text. A word of its own right after a one-digit
// number ("5月", "A4纸") starts at no digit: it is no echo.
class NumberEchoes
{
public:
    std::pair<long, long> map(std::pair<long, long> range, QChar first)
    {
        const bool inNumber = first.isDigit() || first == u'.' || first == u',' || first == u':'
            || first == u'/' || first == u'-' || first.isSpace();
        if (range.first == m_number.first + 1 && range.second == m_number.second && inNumber)
            return m_number;
        if (first.isDigit())
            m_number = range;
        return range;
    }

private:
    std::pair<long, long> m_number { -2, 0 };
};

// The letters and digits at the start of text, with the apostrophes between them ("don't").
qsizetype wordLength(QStringView text)
{
    qsizetype length = 0;
    while (length < text.size()
        && (text.at(length).isLetterOrNumber() || text.at(length).isMark()
            || ((text.at(length) == u'\'' || text.at(length) == u'’') && length + 1 < text.size()
                && text.at(length + 1).isLetter())))
        ++length;
    return length;
}

} // namespace

struct StreamSpeaker::Private : espeak::Receiver
{
    const SpeechJob &job;
    const SpeechControls &controls;
    EventPacer &pacer;
    const std::shared_ptr<AudioSink> sink;
    const PcmFormat format;
    qint64 sinkStart = 0;
    qint64 bytesWritten = 0;
    bool stopped = false; // purged, or the sink failed
    std::optional<AudioPipe> pipe;
    int sourceRate = espeak::SampleRate;

    qint64 sourceSamples = 0; // samples of this stream so far, at sourceRate
    qint64 chunkStartSample = 0;
    qint64 chunkInsertedSamples = 0; // of audio clips played inside the chunk
    const TextChunk *chunk = nullptr;
    const QString *spokenText = nullptr; // the caller's text the chunks come from
    long continuedUntil = 0; // the end of the sentence the chunk's start belongs to, if it began earlier

    double levelSum = 0; // squares of the samples after gain
    qint64 levelCount = 0;
    qint64 levelStart = 0;

    std::optional<espeak::EngineEvent> heldPhoneme;
    qint64 heldPhonemeSample = 0;
    NumberEchoes numberEchoes;

    Private(const SpeechJob &j, const SpeechControls &c, EventPacer &p)
        : job(j)
        , controls(c)
        , pacer(p)
        , sink(j.sink)
        , format(j.sink->format())
    {
    }

    SpObjectToken voiceToken(const QString &id) const
    {
        for (const SpObjectToken &voice : espeak::voices()) {
            if (voice.Id() == id)
                return voice;
        }
        return job.voice;
    }

    bool isAborted() const { return job.generation != controls.generation.load(); }

    qint64 streamPositionOf(qint64 sample) const
    {
        return sample * format.sampleRate / sourceRate * format.bytesPerFrame();
    }

    SpeechEvent makeEvent(SpeechEvent::Kind kind, qint64 streamPosition) const
    {
        SpeechEvent event;
        event.kind = kind;
        event.stream = job.stream;
        event.generation = job.generation;
        event.streamPosition = streamPosition;
        return event;
    }

    void post(SpeechEvent event) { pacer.post(sink, sinkStart + event.streamPosition, std::move(event)); }

    void postAt(SpeechEvent::Kind kind, qint64 sample, const std::function<void(SpeechEvent &)> &fill)
    {
        SpeechEvent event = makeEvent(kind, streamPositionOf(sample));
        fill(event);
        post(std::move(event));
    }

    void measureLevel(const qint16 *samples, int count, float gain)
    {
        const qint64 window = qint64(sourceRate) * LevelWindowMilliseconds / 1000;
        const double gainSquared = double(gain) * double(gain);
        while (count > 0) {
            const int take = int(std::min<qint64>(count, window - levelCount));
            qint64 squares = 0;
            for (int i = 0; i < take; ++i)
                squares += qint64(samples[i]) * samples[i];
            levelSum += double(squares) * gainSquared;
            levelCount += take;
            samples += take;
            count -= take;
            if (levelCount == window) {
                // Raised when the window has been heard: by then the audio has been made.
                const long level = audioLevel(levelSum, levelCount);
                levelStart += levelCount;
                postAt(SpeechEvent::AudioLevel, levelStart, [level](SpeechEvent &e) { e.value = level; });
                levelSum = 0;
                levelCount = 0;
            }
        }
    }

    bool audio(const qint16 *samples, int count) override
    {
        if (isAborted()) {
            stopped = true;
            return false;
        }
        const float gain = float(std::clamp(controls.volume.load(), 0L, 100L)) / 100.0f;
        measureLevel(samples, count, gain);
        sourceSamples += count;
        if (!pipe->push(samples, count, gain))
            stopped = true;
        return !stopped;
    }

    void postPhoneme(
        const espeak::EngineEvent &current, qint64 sample, const QString &next, qint64 nextSample)
    {
        const QString ipa = QString::fromUtf8(current.name);
        const long duration = long((nextSample - sample) * 1000 / sourceRate);
        const long feature = ipa.contains(u'ˈ') ? PhonemeStressed : 0;
        // The id is the phoneme's first letter; stress marks only set the feature.
        const auto firstUnit = [](QString name) {
            name.remove(u'ˈ').remove(u'ˌ');
            return name.isEmpty() ? 0L : long(name.at(0).unicode());
        };
        postAt(SpeechEvent::Phoneme, sample, [&](SpeechEvent &e) {
            e.duration = duration;
            e.current = firstUnit(ipa);
            e.next = firstUnit(next);
            e.value = feature;
        });
        postAt(SpeechEvent::Viseme, sample, [&](SpeechEvent &e) {
            e.duration = duration;
            e.current = visemeForPhoneme(ipa);
            e.next = visemeForPhoneme(next);
            e.value = feature;
        });
    }

    void flushPhoneme(const QString &next, qint64 nextSample)
    {
        if (heldPhoneme)
            postPhoneme(*heldPhoneme, heldPhonemeSample, next, nextSample);
        heldPhoneme.reset();
    }

    void event(const espeak::EngineEvent &e) override
    {
        const qint64 sample
            = chunkStartSample + chunkInsertedSamples + qint64(e.audioMilliseconds) * sourceRate / 1000;
        switch (e.kind) {
        case espeak::EngineEvent::Word: {
            std::pair<long, long> range = chunk->callerRange(e.textPosition, std::max(e.length, 1));
            const qsizetype inChunk = range.first - chunk->sourceBegin;
            const QChar first
                = inChunk >= 0 && inChunk < chunk->source.size() ? chunk->source.at(inChunk) : QChar();
            if (e.length <= 0) {
                // A pause the engine counts as a word has no length (and, at the end of a text,
                // no position), and so has the last word before a typographic closing quote
                // ("“Good morning”"), which is read all the same.
                if (e.textPosition < 1 || !first.isLetterOrNumber())
                    break;
                range.second = long(wordLength(QStringView(chunk->source).mid(inChunk)));
            }
            const auto [position, length] = numberEchoes.map(range, first);
            postAt(SpeechEvent::Word, sample, [&](SpeechEvent &ev) {
                ev.characterPosition = position;
                ev.length = length;
            });
            break;
        }
        case espeak::EngineEvent::Sentence: {
            const long position = chunk->callerRange(e.textPosition, 0).first;
            // The engine starts a sentence with every chunk; one cut from the sentence before it
            // (at a switch of language, or in a very long sentence) goes on with that sentence.
            if (position < continuedUntil)
                break;
            const long length = sentenceLength(*spokenText, position);
            postAt(SpeechEvent::Sentence, sample, [&](SpeechEvent &ev) {
                ev.characterPosition = position;
                ev.length = length;
            });
            break;
        }
        case espeak::EngineEvent::Mark: {
            const QString name = QString::fromUtf8(e.name);
            if (name.startsWith(QLatin1String(MarkupTranslator::AudioMarkPrefix))) {
                const qsizetype clip
                    = name.mid(qsizetype(qstrlen(MarkupTranslator::AudioMarkPrefix))).toLongLong();
                playClip(chunk->clips.value(clip), sample);
                break;
            }
            if (name.startsWith(QLatin1String(MarkupTranslator::VoiceMarkPrefix))) {
                postAt(SpeechEvent::VoiceChange, sample, [&](SpeechEvent &ev) {
                    ev.voice = voiceToken(name.mid(qsizetype(qstrlen(MarkupTranslator::VoiceMarkPrefix))));
                });
                break;
            }
            bool numeric = false;
            const long id = name.toLong(&numeric);
            postAt(SpeechEvent::Bookmark, sample, [&](SpeechEvent &ev) {
                ev.text = name;
                ev.value = numeric ? id : 0;
            });
            break;
        }
        case espeak::EngineEvent::Phoneme:
            if (e.name.isEmpty())
                break; // pauses carry no phoneme
            // A phoneme is raised with the one after it and its length, so it waits for that one.
            flushPhoneme(QString::fromUtf8(e.name), sample);
            heldPhoneme = e;
            heldPhonemeSample = sample;
            break;
        }
    }

    void speakText(const QString &text, MarkupTranslator &persistent)
    {
        MarkupTranslator local(espeak::voices());
        local.setRate(controls.rate.load());
        persistent.setRate(controls.rate.load());
        const bool markup = wantsMarkup(job, text);
        MarkupTranslator *translator
            = markup ? ((job.flags & SVSFPersistXML) ? &persistent : &local) : nullptr;
        const LanguageVoices voices = languageVoicesOf(job.voice);
        TextChunker chunker(text, translator, voices);
        spokenText = &text;

        // Chunks are cut ahead of the one being spoken; a file's are synthesized ahead by helpers.
        struct Planned
        {
            TextChunk chunk;
            espeak::Request request;
        };
        std::deque<Planned> planned;
        const auto plan = [&] {
            TextChunk piece = chunker.next();
            espeak::Request request;
            request.utf8 = piece.utf8;
            request.voiceId = piece.voiceId.isEmpty() ? job.voice.Id().toUtf8() : piece.voiceId;
            setPace(request, controls.rate.load(),
                voices.splits() ? piece.voiceId == voices.chinese : speaksChinese(job.voice));
            request.ssml = piece.ssml;
            request.punctuation = job.flags & SVSFNLPSpeakPunc;
            request.endPause = piece.endsSentence;
            planned.push_back({ std::move(piece), std::move(request) });
        };
        std::unique_ptr<espeak::SynthesisCrew> crew;
        qsizetype queued = 0;
        qsizetype replayed = 0;

        bool sentenceEnded = true;
        while (!stopped) {
            if (planned.empty() && !chunker.atEnd())
                plan();
            // A text of one chunk is spoken at once; helpers would only take time to start.
            if (!crew && replayed == 0 && sink->writesAtOnce() && !chunker.atEnd())
                crew = espeak::SynthesisCrew::start();
            if (crew) {
                while (!chunker.atEnd() && qsizetype(planned.size()) <= crew->lookAhead())
                    plan();
                for (; queued < replayed + qsizetype(planned.size()); ++queued)
                    crew->queue(planned[size_t(queued - replayed)].request);
            }
            if (planned.empty())
                break;
            const Planned piece = std::move(planned.front());
            planned.pop_front();
            chunk = &piece.chunk;
            continuedUntil = sentenceEnded
                ? 0
                : long(piece.chunk.sourceBegin + sentenceLength(text, piece.chunk.sourceBegin));
            sentenceEnded = piece.chunk.endsSentence;
            chunkStartSample = sourceSamples;
            chunkInsertedSamples = 0;
            const espeak::SynthesisCrew::Outcome outcome = crew
                ? crew->replay(replayed, *this, [this] { return isAborted(); })
                : espeak::SynthesisCrew::Outcome::NotTaken;
            ++replayed;
            if (outcome == espeak::SynthesisCrew::Outcome::Stopped
                || (outcome == espeak::SynthesisCrew::Outcome::NotTaken && !espeak::synthesize(piece.request, *this)))
                stopped = true;
            flushPhoneme(QString(), sourceSamples);
            chunk = nullptr;
        }
    }

    void speakSource(MarkupTranslator &markup)
    {
        if (job.source == SpeechJob::WaveFile) {
            WaveReader wave(job.text);
            sourceRate = wave.sampleRate();
            openPipe();
            playWave(wave, nullptr);
        } else {
            openPipe();
            speakText(job.source == SpeechJob::TextFile ? readTextFile(job.text) : job.text, markup);
        }
    }

    void openPipe()
    {
        pipe.emplace(sourceRate, sink, [this] { return isAborted(); });
    }

    // Feeds the wave's samples to the stream, converted to the stream's source rate when they
    // come at another one; returns the samples fed.
    qint64 playWave(WaveReader &wave, AudioConverter *converter)
    {
        std::vector<qint16> mono(4096);
        const qint64 before = sourceSamples;
        const auto feed = [this](const QByteArray &converted) {
            return audio(reinterpret_cast<const qint16 *>(converted.constData()), int(converted.size() / 2));
        };
        for (;;) {
            const qsizetype read = wave.read(mono.data(), qsizetype(mono.size()));
            if (read <= 0)
                break;
            if (!(converter ? feed(converter->convert(mono.data(), read, 1.0f))
                            : audio(mono.data(), int(read))))
                return sourceSamples - before;
        }
        if (converter)
            feed(converter->finish());
        return sourceSamples - before;
    }

    // An <audio> clip of mark-up, played at its place in the speech: what comes after it moves
    // on by its length.
    void playClip(const QString &path, qint64 sample)
    {
        flushPhoneme(QString(), sample);
        try {
            WaveReader wave(path);
            AudioConverter converter(wave.sampleRate(), PcmFormat { sourceRate, 1, 16 });
            chunkInsertedSamples += playWave(wave, &converter);
        } catch (const SpError &e) {
            // Checked when the text was read; the file changed since.
            qWarning("Speech: the audio \"%s\" is not played: %s", qUtf8Printable(path),
                qUtf8Printable(e.description()));
        }
    }
};

StreamSpeaker::StreamSpeaker(const SpeechJob &job, const SpeechControls &controls, EventPacer &pacer)
    : d(std::make_unique<Private>(job, controls, pacer))
{
}

StreamSpeaker::~StreamSpeaker() = default;

void StreamSpeaker::speak(MarkupTranslator &markup)
{
    d->sink->setStreaming(true);
    const auto notStreaming = qScopeGuard([this] { d->sink->setStreaming(false); });
    d->sinkStart = d->sink->writtenPosition();
    d->post(d->makeEvent(SpeechEvent::StartStream, 0));
    SpeechEvent voiceChange = d->makeEvent(SpeechEvent::VoiceChange, 0);
    voiceChange.voice = d->job.voice;
    d->post(voiceChange);

    try {
        d->speakSource(markup);
    } catch (const std::exception &e) {
        // The file changed since Speak checked it, or the like: the stream still ends, so the
        // caller's state follows.
        qWarning("Speech: stream %ld stopped early: %s", d->job.stream, e.what());
    }
    if (d->pipe)
        d->bytesWritten = d->pipe->finish();
    // Purged speech ends without EndStream; speech whose output failed still ends, so whoever
    // waits for it wakes up (the file stream reports the failure).
    if (d->isAborted())
        return;
    if (d->stopped)
        qWarning("Speech: stream %ld stopped early: the output failed", d->job.stream);
    if (d->levelCount > 0) {
        const long level = audioLevel(d->levelSum, d->levelCount);
        d->postAt(SpeechEvent::AudioLevel, d->sourceSamples, [level](SpeechEvent &e) { e.value = level; });
    }
    d->sink->setStreaming(false);
    d->post(d->makeEvent(SpeechEvent::EndStream, d->bytesWritten));
}

} // namespace platform

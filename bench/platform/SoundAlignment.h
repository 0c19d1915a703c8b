#pragma once

#include <QtGlobal>
#include <vector>

// Where each sample of a reference (speech written to a file) was heard in a recording of an
// output (the same speech played, at the same rate), found by lining up their loudness in 5 ms
// steps. The recording may hold silence the reference lacks (the output ran dry, so the rest
// comes later); sound of the reference that it does not hold is counted as missing.
class SoundAlignment
{
public:
    // Looks for the reference's first sound in the recording from `searchFrom` on.
    SoundAlignment(
        const std::vector<qint16> &reference, const std::vector<qint16> &recording, qint64 searchFrom);

    bool found() const { return !m_blocks.empty(); }
    // The recording's index of a reference sample.
    qint64 recordingIndexOf(qint64 referenceIndex) const;
    // Samples of the reference's sound never heard.
    qint64 missing() const { return m_missing; }
    // Samples of silence the output inserted.
    qint64 inserted() const { return m_inserted; }

private:
    struct Block
    {
        qint64 reference;
        qint64 offset; // recording index - reference index
    };
    std::vector<Block> m_blocks;
    qint64 m_missing = 0;
    qint64 m_inserted = 0;
};

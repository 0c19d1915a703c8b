#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace dictionary {

// Builds a dictionary file in memory: each record goes to the bucket of its headword, in
// the order it was added, so the same input always gives the same bytes.
class DictionaryWriter
{
public:
    enum class Problem {
        None,
        NoBucket, // the headword's bucket lies outside 0...17,575
        NotGbk, // GBK cannot hold a character of the record
        ColonInHeadword, // the record would split at the headword's colon
        ControlCharacter, // a NUL would end the record early
        TooLarge, // offsets past 2 GiB cannot be addressed
        BucketTooLarge, // a lookup reads no bucket past format::largestBucket
    };

    DictionaryWriter();
    ~DictionaryWriter();

    Problem add(const QString &headword, const QString &meaning);
    // Stores record text as it is, NUL-terminated, in the given bucket; for files that
    // exercise a reader with records add() refuses to write.
    Problem addRecordText(int bucket, const QByteArray &gbkText);

    int recordCount() const;
    QByteArray fileContents() const;

    static QString describe(Problem problem);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace dictionary

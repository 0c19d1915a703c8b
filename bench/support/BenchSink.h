#pragma once

#include <QString>

// A null sink of the benchmark's own on the running audio server: what the benchmark plays is
// heard by no one and can be recorded from its monitor without anything else mixed in.
class BenchSink
{
public:
    BenchSink();
    ~BenchSink();
    BenchSink(const BenchSink &) = delete;
    BenchSink &operator=(const BenchSink &) = delete;

    bool isLoaded() const { return !m_module.isEmpty(); }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString monitor() const { return m_name + QStringLiteral(".monitor"); }

private:
    QString m_name;
    QString m_description;
    QString m_module;
};

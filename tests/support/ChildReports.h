#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

// What a child process tells its parent test: one line per fact, KEY<TAB>value, with backslash,
// tab, CR and LF escaped so that any value fits on its line.
void reportToParent(const char *key, const QString &value);

class ChildReports
{
public:
    static ChildReports parse(const QByteArray &output);

    QStringList values(const char *key) const;
    QString value(const char *key) const { return values(key).value(0); }
    bool contains(const char *key) const { return !values(key).isEmpty(); }

private:
    QList<std::pair<QString, QString>> m_reports;
};

// A test that needs surroundings its own process cannot change (environment read once at
// start) runs itself again in a child process of this program. In the parent this returns the
// child's verdict; in the child, where the test does its real checks, isChildRun() is true.
bool isChildRun();
::testing::AssertionResult runThisTestInChild(const QStringList &environment);

#pragma once

#include <QStringList>

// Runs a program to its end; its standard output trimmed, or nothing when it failed or took
// longer than timeoutMs.
QString runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 30000);

#pragma once

class QWidget;

// The progress bar in its three modes, across and upright, in the updater's colour.
QWidget *progressBarSheet(QWidget *parent);

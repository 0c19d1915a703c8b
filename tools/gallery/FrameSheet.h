#pragma once

class QIcon;
class QWidget;

// A small program icon for the framed windows.
QIcon sampleIcon();
// Every frame style in every colour theme, plus the inactive look, on small framed hosts.
QWidget *frameSheet(QWidget *parent);

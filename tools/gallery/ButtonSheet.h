#pragma once

class QWidget;

// Every push button style in every state, drawn by the button's own renderer.
QWidget *buttonSheet(QWidget *parent);

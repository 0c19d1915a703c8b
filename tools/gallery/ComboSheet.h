#pragma once

class QWidget;

// The combo box enabled and disabled, with its four drop-button pictures.
QWidget *comboSheet(QWidget *parent);

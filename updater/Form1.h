#pragma once

#include <BindStatusCallback.h>
#include <QVariant>
#include <QWidget>
#include <memory>

class QIODevice;

namespace updater {

// The updater's window "在线更新": asks the maker's server whether a newer reader exists and,
// when the user agrees, downloads it with its progress shown, and puts it in place of the
// installed reader once its code signature and version have passed.
class Form1 : public QWidget, private platform::IBindStatusCallback
{
    Q_OBJECT
public:
    // Window creation: registers the components, removes what a killed update left behind,
    // reads the settings and builds the controls.
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Downloads every group of the list (source, destination, cache flag; see readFileList)
    // and returns the last group's outcome, or an empty variant for a list without groups.
    // Owner is accepted and not used.
    QVariant ShowDownLoad(const QString &FileList, QWidget *Owner = nullptr);
    // One download into an open file; true when the whole body arrived and was written.
    bool DownloadFile(const QString &url, QIODevice &destination);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void OnStartBinding() override;
    void OnProgress(qint64 ulProgress, qint64 ulProgressMax, platform::BindStatus ulStatusCode,
        const QString &szStatusText) override;
    void OnStopBinding(const QString &error) override;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace updater

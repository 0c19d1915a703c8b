/*
 * Provides a property page that edits the path property of a selected control. The host picks the
 * control with SetObjects and creates the widgets with Activate; typing then marks the page dirty
 * and informs the site, and Apply writes the path back through Invoke. SetObjects and Activate
 * both end up in showSelection, which does nothing until the edit box exists, so they may come in
 * either order. The widgets are held in QPointers, which turn null when the widgets are deleted.
 */
#include "GeneralPage.h"

#include "ComObject.h"
#include "Emblem.h"
#include "ServerLock.h"
#include "Twips.h"
#include "WordvaultIds.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace dictionary {
namespace {

using namespace platform;

QWidget *buildPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("general"));
    page->setFixedSize(rectFromTwips(0, 0, 5925, 3495).size());

    auto *label = new QLabel(QStringLiteral("库文件路径："), page);
    label->setObjectName(QStringLiteral("lblLibPath"));
    label->setGeometry(rectFromTwips(120, 225, 2700, 240));

    auto *path = new QLineEdit(page);
    path->setObjectName(QStringLiteral("txtLibPath"));
    path->setGeometry(rectFromTwips(405, 615, 4290, 300));

    auto *frame = new QGroupBox(page);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(rectFromTwips(180, 1005, 5595, 1830));

    auto *title = new QLabel(QString::fromUtf16(libraryDescription), frame);
    title->setObjectName(QStringLiteral("Label2"));
    title->setGeometry(rectFromTwips(1515, 360, 2295, 210));
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10.5);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 64, 0));
    title->setPalette(palette);

    auto *image = new QLabel(frame);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(rectFromTwips(240, 270, 480, 480));
    image->setPixmap(wordvaultEmblem(image->width()));
    return page;
}

class GeneralPage final : public ComObject<IPropertyPage>
{
public:
    HRESULT SetPageSite(IPropertyPageSite *newSite) override
    {
        site = ComPtr<IPropertyPageSite>();
        if (newSite) {
            newSite->AddRef();
            // The caller keeps its own reference to the site, so one is added before the smart
            // pointer takes the raw pointer over.
            site = ComPtr<IPropertyPageSite>::attach(newSite);
        }
        return S_OK;
    }

    // The size is reported in twips, the same 5925 by 3495 that buildPage converts to pixels for
    // the widget.
    HRESULT GetPageInfo(QString *title, QSize *size) override
    {
        if (!title || !size)
            return E_POINTER;
        *title = QStringLiteral("普通");
        *size = QSize(5925, 3495);
        return S_OK;
    }

    // Only the first selected control is ever read or changed.
    HRESULT SetObjects(const QList<IUnknown *> &objects) override
    {
        // The previous control is dropped first, so an empty list or a null first entry leaves no
        // control and the page shows an empty path.
        control = ComPtr<IDispatch>();
        if (!objects.isEmpty() && objects.first())
            objects.first()->QueryInterface(IID_IDispatch, control.out());
        showSelection();
        return S_OK;
    }

    HRESULT Activate(QWidget *parent) override
    {
        // A second Activate replaces the earlier widgets instead of leaving them under their old
        // parent.
        Deactivate();
        page = buildPage(parent);
        pathEdit = page->findChild<QLineEdit *>(QStringLiteral("txtLibPath"));
        showSelection();
        // textEdited fires for typing but not for setText, so showing the control's value does not
        // count as an edit. With page as context, the connection ends when the page is deleted.
        QObject::connect(pathEdit, &QLineEdit::textEdited, page, [this] { setDirty(true); });
        page->show();
        return S_OK;
    }

    HRESULT Deactivate() override
    {
        // Deleting the page also deletes its child edit box, and both QPointers become null.
        // Deleting null does nothing, so calling this again, or after the parent has destroyed the
        // page, has no effect.
        delete page.data();
        return S_OK;
    }

    HRESULT IsPageDirty() override { return dirty ? S_OK : S_FALSE; }

    HRESULT Apply() override
    {
        if (!control || !pathEdit)
            return S_OK;
        const QString path = pathEdit->text();
        // A path is handed to the control only if it names an existing regular file; otherwise the
        // user gets a message and the control keeps its value.
        if (QFileInfo(path).isFile()) {
            QVariant ignored;
            control->Invoke(DISPID_LibPath, InvokeKind::PropertyPut, { path }, &ignored);
        } else {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("错误!"),
                QStringLiteral("不能打开 '") + path + u'\'', QMessageBox::Ok, page);
            box.exec();
        }
        // This runs after a refused path too: the typed text stays in the box, and the next edit
        // marks the page dirty again.
        setDirty(false);
        return S_OK;
    }

private:
    ~GeneralPage() override { delete page.data(); }

    void showSelection()
    {
        if (!pathEdit)
            return;
        QVariant path;
        if (control)
            control->Invoke(DISPID_LibPath, InvokeKind::PropertyGet, {}, &path);
        // Without a control, path is still an invalid QVariant, which converts to empty text.
        pathEdit->setText(path.toString());
        setDirty(false);
    }

    void setDirty(bool changed)
    {
        const bool was = dirty;
        dirty = changed;
        // The site hears only of the step from clean to dirty: typing three letters into a fresh
        // page reports once, not three times.
        if (changed && !was && site)
            site->OnStatusChange(PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE);
    }

    ServerReference server;
    ComPtr<IPropertyPageSite> site;
    ComPtr<IDispatch> control;
    QPointer<QWidget> page;
    QPointer<QLineEdit> pathEdit;
    bool dirty = false;
};

} // namespace

HRESULT createGeneralPage(const IID &iid, void **object)
{
    return createComObject<GeneralPage>(iid, object);
}

} // namespace dictionary

#include "export/qml_save_dialog.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace plakio::ui {

namespace {

QStringList filtersFor(exporting::ExportFormat format) {
    const auto& row = exporting::rowFor(format);
    return {QStringLiteral("%1 (%2)").arg(QString::fromUtf8(row.typeName),
                                          QString::fromStdString(exporting::filePatternFor(format)))};
}

QString localPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

QmlSaveDialog::QmlSaveDialog(std::unique_ptr<exporting::ExportFolder> folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

QmlSaveDialog::~QmlSaveDialog() = default;

QUrl QmlSaveDialog::folder() const {
    return QUrl::fromLocalFile(localPath(folder_->startFolder()));
}

std::filesystem::path QmlSaveDialog::fallbackFile(const std::string& suggestedName) const {
    return folder_->startFolder() / suggestedName;
}

void QmlSaveDialog::chooseFile(const exporting::SaveRequest& request,
                               std::function<void(exporting::SaveAnswer)> done) {
    // A request still open is answered as cancelled: only one dialog at a time.
    if (auto previous = std::exchange(done_, nullptr)) previous(exporting::SaveAnswer::cancelled());
    if (!dialogLoads_) dialogLoads_ = !dialogCheck_ || dialogCheck_();
    if (!*dialogLoads_) {
        // Without a dialog the picture still gets out: into the folder it would have opened in, under the
        // proposed name (the flow asks before replacing anything there).
        done(exporting::SaveAnswer::chosen(fallbackFile(request.suggestedName)));
        return;
    }
    // The Pictures folder may not exist yet on a new account; the dialog opens in it all the same.
    const std::filesystem::path start = folder_->startFolder();
    QDir().mkpath(localPath(start));
    done_ = std::move(done);
    acceptLabel_ = QString::fromStdString(request.acceptLabel);
    emit presentedChanged();
    emit openRequested(QUrl::fromLocalFile(localPath(start / request.suggestedName)),
                       filtersFor(request.format));
}

void QmlSaveDialog::accept(const QUrl& file) {
    auto done = std::exchange(done_, nullptr);
    emit presentedChanged();
    if (!done) return;
    QString path;
    if (file.isLocalFile())
        path = file.toLocalFile();
    else if (file.scheme().isEmpty() && QDir::isAbsolutePath(file.path()))
        path = file.path();
    if (!path.isEmpty() && (path.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir())) {
        done(exporting::SaveAnswer::unusable("\"" + QDir::cleanPath(path).toStdString() +
                                             "\" is a folder. Type a name for the file to export to."));
        return;
    }
    if (path.isEmpty()) {
        done(exporting::SaveAnswer::unusable("\"" + file.toDisplayString().toStdString() +
                                             "\" is not a place on this computer. Choose a folder here to "
                                             "export to."));
        return;
    }
    const std::filesystem::path chosen(QDir::cleanPath(path).toStdString());
    folder_->remember(chosen);
    done(exporting::SaveAnswer::chosen(chosen));
}

void QmlSaveDialog::followNameFieldIn(QQuickWindow& window) {
    connect(&window, &QQuickWindow::activeFocusItemChanged, this, [this, w = &window] {
        QQuickItem* field = w->activeFocusItem();
        if (!field || field == nameField_ || field->objectName() != QLatin1String("fileNameTextField"))
            return;
        if (nameField_) disconnect(nameField_, nullptr, this, nullptr);
        nameField_ = field;
        connect(field, SIGNAL(textEdited()), this, SLOT(nameFieldEdited()));
    });
}

void QmlSaveDialog::nameFieldEdited() {
    if (!nameField_) return;
    const QString name = nameField_->property("text").toString();
    // An empty name names the folder: the button stays as the dialog has it.
    if (name.isEmpty()) return;
    // The dialog itself is the field's first ancestor with a file name of its own.
    for (QObject* o = nameField_->parent(); o; o = o->parent())
        if (o->metaObject()->indexOfProperty("fileName") >= 0) {
            o->setProperty("fileName", name);
            return;
        }
}

void QmlSaveDialog::cancel() {
    auto done = std::exchange(done_, nullptr);
    emit presentedChanged();
    if (done) done(exporting::SaveAnswer::cancelled());
}

} // namespace plakio::ui

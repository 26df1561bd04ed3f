/*
 * Supplies the desktop's own services: a URL opener through QDesktopServices, a modal folder
 * dialog, and the two login-entry functions passed through from the caller.
 */
#include "SettingsServices.h"

#include <QDesktopServices>
#include <QFileDialog>

namespace {

// The directory chooser of QFileDialog::getExistingDirectory, with "Use this folder" on its
// accepting button.
std::optional<QString> chooseFolderInDialog(QWidget *parent, const QString &start)
{
    QFileDialog dialog(parent, QStringLiteral("Choose Your Photo Folder"), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Use this folder"));
    // Cancelling or closing the dialog gives no folder.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An empty selection is treated as a cancel.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

} // namespace

SettingsServices SettingsServices::program(std::function<bool()> opensAtLogin, std::function<void(bool on)> applyOpenAtLogin)
{
    // Brace order must follow the struct's field order: openUrl, chooseFolder, opensAtLogin,
    // applyOpenAtLogin.
    return {[](const QUrl &url) { QDesktopServices::openUrl(url); }, chooseFolderInDialog, std::move(opensAtLogin),
            std::move(applyOpenAtLogin)};
}

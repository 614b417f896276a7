#include "ModalSeam.h"

#include <QFileDialog>

#include <stdexcept>
#include <utility>

namespace kivo {

namespace {
ModalSeam *g_installed = nullptr;
}

ModalSeam &ModalSeam::current()
{
    if (g_installed == nullptr)
        throw std::logic_error("a modal question was asked before any modal seam was installed");
    return *g_installed;
}

std::optional<QStringList> ModalSeam::execFileDialog(QFileDialog &dialog)
{
    if (execDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFiles();
}

ModalSeam *ModalSeam::install(ModalSeam *seam)
{
    return std::exchange(g_installed, seam);
}

QString programTitle()
{
    return QStringLiteral("Kivo Rudovaz");
}

Answer msgBox(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    return ModalSeam::current().messageBox(MessageRequest{text, buttons, icon, title});
}

} // namespace kivo

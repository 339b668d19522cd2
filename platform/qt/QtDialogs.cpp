// The modal file-open dialog.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <string_view>
#include <vector>

#include "backend/Backend.h"

namespace kvt::backend {

namespace {

// The pieces are views into Text, so they last only as long as its characters. Empty pieces are
// kept, which keeps descriptions and masks in step: "a||b" gives "a", "" and "b", and an empty
// Text gives one empty piece.
std::vector<std::string_view> split(std::string_view Text, char Separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = Text.find(Separator, start);
        parts.push_back(Text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::string_view trimmed(std::string_view Text)
{
    const std::size_t first = Text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return Text.substr(first, Text.find_last_not_of(' ') - first + 1);
}

QString qtText(std::string_view Text) { return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())); }

} // namespace

// For example, "Text|*.txt; *.md|All|*.*" becomes "Text (*.txt *.md);;All (*.*)".
std::string FileDialogNameFilters(const std::string& Filter)
{
    // Qt reads a filter's patterns from its last parentheses, space separated.
    // A description without masks (an odd last part) is dropped.
    const std::vector<std::string_view> parts = split(Filter, '|');
    std::string filters;
    // Parts pair up as description, then masks. An empty Filter splits into a single part, so the
    // loop never runs and the result is empty.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns;
        for (std::string_view mask : split(parts[i + 1], ';')) {
            mask = trimmed(mask);
            if (mask.empty())
                continue;
            if (!patterns.empty())
                patterns += ' ';
            patterns += mask;
        }
        if (patterns.empty())
            continue;
        const std::string_view description = trimmed(parts[i]);
        if (!filters.empty())
            filters += ";;";
        // A blank description is replaced by the patterns, so "|*.c" gives "*.c (*.c)" and the
        // entry still has a name when the dialog hides the parenthesised details.
        filters += std::string(description.empty() ? std::string_view(patterns) : description) + " (" + patterns + ")";
    }
    return filters;
}

bool RunOpenFileDialog(const OpenFileRequest& Request, std::string& FileName)
{
    EnsureApplication();
    // A directory that names a file preselects it.
    QString start = qtText(Request.InitialDir);
    // QDir::filePath returns an absolute name unchanged, so an absolute FileName overrides
    // InitialDir.
    if (!Request.FileName.empty())
        start = start.isEmpty() ? qtText(Request.FileName) : QDir(start).filePath(qtText(Request.FileName));
    const QString chosen = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), qtText(Request.Title), start, qtText(FileDialogNameFilters(Request.Filter)),
        nullptr, QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    // Cancelling yields an empty string; the caller's FileName is then left as it was.
    if (chosen.isEmpty())
        return false;
    FileName = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()).toStdString();
    return true;
}

} // namespace kvt::backend

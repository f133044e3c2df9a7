// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiteFolder.h"

#include "AtomicFileWriter.h"
#include "FileError.h"
#include "PlainFileReader.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin {

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;

bool isPlainPart(const QString &part) {
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..") &&
           !part.contains(QLatin1Char('/')) && !part.contains(QChar(0));
}

} // namespace

SiteFolder::SiteFolder(const QString &path)
    : m_path(path) {
    if (!QDir().mkpath(path))
        throw FileError(QStringLiteral("Не удалось создать папку %1").arg(path));
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        throw FileError(QStringLiteral("Не удалось открыть папку %1: %2")
                            .arg(path, FileError::systemReason(errno)));
    openImageFolder();
}

SiteFolder::~SiteFolder() {
    if (m_images >= 0)
        ::close(m_images);
    ::close(m_fd);
}

QString SiteFolder::filePath(const QString &name) const {
    return QDir(m_path).filePath(name);
}

bool SiteFolder::isSiteName(const QString &name) {
    const QString prefix = ImageFolder + QLatin1Char('/');
    return isPlainPart(name.startsWith(prefix) ? name.mid(prefix.size()) : name) &&
           name != ImageFolder;
}

void SiteFolder::openImageFolder() {
    m_images = ::openat(m_fd, QFile::encodeName(ImageFolder).constData(), FolderFlags);
}

int SiteFolder::folderOf(const QString &name, QByteArray &leaf) const {
    const QString prefix = ImageFolder + QLatin1Char('/');
    if (name.startsWith(prefix)) {
        leaf = QFile::encodeName(name.mid(prefix.size()));
        return m_images;
    }
    leaf = QFile::encodeName(name);
    return m_fd;
}

bool SiteFolder::exists(const QString &name) const {
    QByteArray leaf;
    const int folder = folderOf(name, leaf);
    struct stat status {};
    return folder >= 0 && ::fstatat(folder, leaf.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool SiteFolder::isFile(const QString &name) const {
    QByteArray leaf;
    const int folder = folderOf(name, leaf);
    struct stat status {};
    return folder >= 0 && ::fstatat(folder, leaf.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode);
}

QStringList SiteFolder::imageNames() const {
    QStringList names;
    if (m_images < 0)
        return names;
    // The listing reads through a descriptor of its own, which closedir closes.
    const int listed = ::openat(m_images, ".", FolderFlags);
    DIR *dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (isPlainPart(name))
            names << name;
    }
    ::closedir(dir);
    return names;
}

void SiteFolder::makeImageFolder() {
    const QByteArray name = QFile::encodeName(ImageFolder);
    const QString path = filePath(ImageFolder);
    if (m_images >= 0)
        return;
    struct stat status {};
    const bool present = ::fstatat(m_fd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    // A link would send the pictures into whatever folder it leads to.
    if (present && S_ISLNK(status.st_mode) && ::unlinkat(m_fd, name.constData(), 0) != 0)
        throw FileError(QStringLiteral("Не удалось заменить ссылку %1 папкой: %2")
                            .arg(path, FileError::systemReason(errno)));
    if (present && !S_ISLNK(status.st_mode) && !S_ISDIR(status.st_mode))
        throw FileError(QStringLiteral("Не удалось создать папку %1: %2")
                            .arg(path, FileError::kindReason(status.st_mode)));
    if (::mkdirat(m_fd, name.constData(), 0777) != 0 && errno != EEXIST)
        throw FileError(QStringLiteral("Не удалось создать папку %1: %2")
                            .arg(path, FileError::systemReason(errno)));
    openImageFolder();
    if (m_images < 0)
        throw FileError(QStringLiteral("Не удалось открыть папку %1: %2")
                            .arg(path, FileError::systemReason(errno)));
}

void SiteFolder::write(const QString &name, const QByteArray &bytes) const {
    QByteArray leaf;
    const int folder = folderOf(name, leaf);
    if (folder < 0)
        throw AtomicFileWriter::writeError(filePath(name), ENOENT);
    AtomicFileWriter::writeIn(folder, QFile::decodeName(leaf), filePath(name), bytes);
}

QByteArray SiteFolder::read(const QString &name, qint64 maxBytes, const QString &tooLarge) const {
    QByteArray leaf;
    const int folder = folderOf(name, leaf);
    if (folder < 0)
        PlainFileReader::fail(filePath(name), FileError::systemReason(ENOENT));
    PlainFileReader reader(folder, QFile::decodeName(leaf), filePath(name));
    return reader.readAll(maxBytes, tooLarge);
}

SiteFolder::Removal SiteFolder::remove(const QString &name) const {
    QByteArray leaf;
    const int folder = folderOf(name, leaf);
    struct stat status {};
    if (folder < 0 || ::fstatat(folder, leaf.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return Removal::Missing;
    if (!S_ISREG(status.st_mode))
        return Removal::NotAFile;
    if (::unlinkat(folder, leaf.constData(), 0) != 0 && errno != ENOENT)
        throw FileError(QStringLiteral("Не удалось удалить файл %1: %2")
                            .arg(filePath(name), FileError::systemReason(errno)));
    return Removal::Removed;
}

void SiteFolder::removeLeftovers() const {
    AtomicFileWriter::removeLeftoversIn(m_fd);
    if (m_images >= 0)
        AtomicFileWriter::removeLeftoversIn(m_images);
}

} // namespace pelorin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pelorin {

// The folder a walk is published into, opened once: every file of the site is reached from
// it by a name of the site ("page.html", "images/picture.jpg"), never by its path again and
// never through a symbolic link, so that nothing outside the folder is read, written or
// removed, whatever links stand in it.
class SiteFolder {
public:
    static inline const QString ImageFolder = QStringLiteral("images");

    // Makes the folder path when it is missing and opens it. Throws FileError.
    explicit SiteFolder(const QString &path);
    ~SiteFolder();
    SiteFolder(const SiteFolder &) = delete;
    SiteFolder &operator=(const SiteFolder &) = delete;

    const QString &path() const { return m_path; }
    // The path of a name of the site, for messages.
    QString filePath(const QString &name) const;

    // Whether name can be a file of the site: a name in the folder or in its images
    // folder, no empty, "." or ".." part, not the images folder itself.
    static bool isSiteName(const QString &name);

    // Whether something, a link included, stands under name.
    bool exists(const QString &name) const;
    // Whether a plain file stands under name.
    bool isFile(const QString &name) const;
    // The names in the images folder; none when there is no such folder.
    QStringList imageNames() const;

    // Makes the images folder when it is missing; a symbolic link in its place is replaced
    // by a folder, never followed. Throws FileError when something else stands there.
    void makeImageFolder();

    // Writes the file name of the site whole (AtomicFileWriter): a link in its place is
    // replaced. Throws FileError naming the file.
    void write(const QString &name, const QByteArray &bytes) const;
    // Reads the file name of the site, up to maxBytes, refusing a link or anything but a
    // plain file. Throws FileError naming the file.
    QByteArray read(const QString &name, qint64 maxBytes, const QString &tooLarge) const;

    enum class Removal { Removed, Missing, NotAFile };
    // Removes name when it is a plain file; a folder, a link or anything else stays. Throws
    // FileError naming the file when the system refuses.
    Removal remove(const QString &name) const;

    // Removes the temporary files a stopped run left in the folder and its images folder.
    void removeLeftovers() const;

private:
    // The folder that holds name, or -1 when it is the images folder and there is none,
    // and name's last part.
    int folderOf(const QString &name, QByteArray &leaf) const;
    // Opens the images folder when a folder stands there.
    void openImageFolder();

    QString m_path;
    int m_fd = -1;
    int m_images = -1;
};

} // namespace pelorin

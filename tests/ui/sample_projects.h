#pragma once
// Projects as a save leaves them, for the UI tests' galleries: a flat copy that looks like a banner and a
// "layers.txt" whose date orders the list.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace plakio::ui::testsupport {

// A flat copy that looks like a banner: a gradient with a headline.
inline QImage bannerImage(QSize size, QColor from, QColor to, const QString& headline) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(size.height() / 6);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, headline);
    return image;
}

// A project folder as a save leaves it: "layers.txt" (its date orders the list) and "flat.png".
inline void writeProject(const std::filesystem::path& drawings, const std::string& id, const QImage& flat,
                         std::filesystem::file_time_type savedAt) {
    const std::filesystem::path folder = drawings / id;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "layers.txt") << "layer\n";
    ASSERT_TRUE(flat.save(QString::fromStdString((folder / "flat.png").string())));
    std::filesystem::last_write_time(folder / "layers.txt", savedAt);
}

} // namespace plakio::ui::testsupport

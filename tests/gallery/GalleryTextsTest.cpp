// Every window of the gallery (tools/gallery) made as the gallery makes it,
// with every header, cell and label text measured against its rectangle in
// its font (WindowTextCheck): no text is cut. One test per view, named as
// the view; a view that takes no picture of a window is skipped.
#include "gallery/WindowTextCheck.h"

#include "Gallery.h"

#include "app/modMain.h"
#include "ui/modProjectModuleWidgets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The views of windows: the printed book's pages are pictures of paper and
// are left out, its preview window is not.
std::vector<std::string> viewNames()
{
    std::vector<std::string> names;
    for (const auto& [name, view] : Gallery::Registered().Views())
        if (!name.startsWith(QLatin1String("book-")) || name.startsWith(QLatin1String("book-preview")))
            names.push_back(name.toStdString());
    return names;
}

class GalleryTexts : public ::testing::TestWithParam<std::string>
{
protected:
    static void SetUpTestSuite()
    {
        // Each test program runs one view, several at once: a home of its own
        // keeps their per-user data files and settings apart.
        s_work = std::make_unique<QTemporaryDir>();
        s_savedHome = qgetenv("HOME");
        QDir().mkpath(s_work->filePath(QStringLiteral("home")));
        qputenv("HOME", QFile::encodeName(s_work->filePath(QStringLiteral("home"))));
        modProjectModule::LoadOptions();
        modMain::InstallQtTranslations();
        s_context = std::make_unique<GalleryContext>(QStringLiteral(KEL_PROGRAM_DIR), s_work->path());
    }
    static void TearDownTestSuite()
    {
        s_context.reset();
        qputenv("HOME", s_savedHome);
        s_work.reset();
    }

    static QByteArray s_savedHome;
    static std::unique_ptr<QTemporaryDir> s_work;
    static std::unique_ptr<GalleryContext> s_context;
};

QByteArray GalleryTexts::s_savedHome;
std::unique_ptr<QTemporaryDir> GalleryTexts::s_work;
std::unique_ptr<GalleryContext> GalleryTexts::s_context;

TEST_P(GalleryTexts, EveryTextFitsItsRectangle)
{
    const QString name = QString::fromStdString(GetParam());
    const Gallery::View& view = Gallery::Registered().Views().at(name);
    int windows = 0;
    QStringList cuts;
    GalleryContext::SetInspector([&](QWidget& Window) {
        ++windows;
        cuts += WindowTextCheck::CutTexts(Window);
    });
    const QImage picture = view(*s_context);
    GalleryContext::SetInspector({});
    const QString failure = s_context->TakeFailure();
    ASSERT_FALSE(picture.isNull()) << qPrintable(name) << ": " << qPrintable(failure);
    if (windows == 0)
        GTEST_SKIP() << qPrintable(name) << " shows no window";
    cuts.removeDuplicates();
    EXPECT_TRUE(cuts.isEmpty()) << qPrintable(name) << ": " << cuts.size() << " texts cut:\n"
                                << qPrintable(cuts.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Views, GalleryTexts, ::testing::ValuesIn(viewNames()),
                         [](const ::testing::TestParamInfo<std::string>& Info) {
                             std::string name = Info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace

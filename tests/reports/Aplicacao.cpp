// Reports measure their texts with the font system and the preview is a widget: the test
// program needs an application object (offscreen, as CTest sets QT_QPA_PLATFORM).

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class AmbienteGrafico : public testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "test_reports";
        static char* argv[] = {nome, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    // Before main returns: Qt's own statics must still be there when the application goes.
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const ambiente = testing::AddGlobalTestEnvironment(new AmbienteGrafico);

}  // namespace

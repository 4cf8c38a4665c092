#include "diagnostics/about_box.h"

#include "app/program.h"

frmAbout::frmAbout(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmAbout"), QStringLiteral("About QX7310")), program_(program)
{
}

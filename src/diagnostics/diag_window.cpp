#include "diagnostics/diag_window.h"

#include "app/program.h"

frmDIAG::frmDIAG(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmDIAG"), QStringLiteral("QX7310 DIAGNOSTIC REGISTER & QXT3802")), program_(program)
{
}

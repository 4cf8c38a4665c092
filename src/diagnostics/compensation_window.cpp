#include "diagnostics/compensation_window.h"

#include "app/program.h"

frmCompensation::frmCompensation(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmCompensation"), QStringLiteral("QX7310 COMPENSATION REGISTERS")), program_(program)
{
}

#pragma once
#include "platform/forms/registry.h"

class Program;

class frmCompensation : public forms::Form {
    Q_OBJECT
public:
    explicit frmCompensation(Program& program);

private:
    Program& program_;
};

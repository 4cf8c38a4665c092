#pragma once
#include "platform/forms/registry.h"

class Program;

class frmDIAG : public forms::Form {
    Q_OBJECT
public:
    explicit frmDIAG(Program& program);

private:
    Program& program_;
};

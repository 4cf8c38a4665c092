#pragma once
#include "platform/forms/registry.h"

class Program;

class frmAbout : public forms::Form {
    Q_OBJECT
public:
    explicit frmAbout(Program& program);

private:
    Program& program_;
};

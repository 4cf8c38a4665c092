#pragma once
class frmMeasure;

class SettlingPanel {
public:
    explicit SettlingPanel(frmMeasure& window);

private:
    frmMeasure& w_;
};

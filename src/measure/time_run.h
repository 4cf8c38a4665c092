#pragma once
class frmMeasure;

class TimeRunPanel {
public:
    explicit TimeRunPanel(frmMeasure& window);

private:
    frmMeasure& w_;
};

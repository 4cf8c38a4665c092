#pragma once
// The program's windows, each a single instance, as one window names another.
enum class FormId { frmMAINQX7310, frmMEASOUTGAIN, frmMain, frmMeasure, frmDIAG, frmCompensation, frmAbout };

#pragma once
// The one road to the evaluation board: connection, SPI words, board requests and the board's
// error messages during start-up.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace forms { class MessageBoxes; }
namespace usblink { class UsbLink; }

namespace boardlink {

// Board requests (vendor request codes).
namespace req {
constexpr int16_t Reset = 0xDB;
constexpr int16_t Spi = 0xDD;
constexpr int16_t FirmwareInit = 0xE0;
constexpr int16_t HwInhibitOn = 0xE2;
constexpr int16_t HwInhibitOff = 0xE3;
constexpr int16_t MuxChannel = 0xE4;
constexpr int16_t MuxOn = 0xE5;
constexpr int16_t MuxOff = 0xE6;
constexpr int16_t AdcConvert = 0xE8;
constexpr int16_t AdcRead = 0xE9;
constexpr int16_t ClampEnableOn = 0xEA;
constexpr int16_t ClampEnableOff = 0xEB;
constexpr int16_t Sensor = 0xEC;
}  // namespace req

constexpr int kDirOut = 0;
constexpr int kDirIn = 1;

// The message of one of the sixteen board error codes; nothing for any other status.
std::optional<QString> boardErrorMessage(int16_t status);

class BoardLink {
public:
    BoardLink(usblink::UsbLink& library, forms::MessageBoxes& boxes, QString applicationTitle);

    usblink::UsbLink& library() { return library_; }

    // Search, connect, firmware download from programFolder, request 0xE0; messages as they come.
    void LoadUSB(const QString& programFolder);
    void USBWrite24(int bits, int32_t word);
    int32_t USBRead24();
    int32_t USBReadADC();
    int32_t I2CRead(int32_t sensorRegister);
    int16_t I2CWrite(int32_t data, int32_t sensorRegister);
    void PathToBytes(const QString& path);
    void ShowUSBError(int16_t status);

    // A direction-0 board request with no data; its status goes to UsbStatus unless told not to.
    int16_t request(int16_t code, int32_t value = 0, int32_t index = 0, bool keepStatus = true);
    // Vendor_Request as the windows call it directly, with BoardHandle.
    int16_t vendorRequest(int16_t code, int32_t value, int32_t index, int32_t direction, int32_t length, uint8_t* buffer);

    int32_t BoardHandle = 0;
    int16_t UsbStatus = 0;
    bool NoBoardFlag = false;
    std::array<uint8_t, 3> IoBuffer{};
    QString FirmwarePath;
    // The path's bytes and a closing zero; 513 bytes, more for a longer path so nothing is cut.
    std::vector<uint8_t> PathBytes = std::vector<uint8_t>(513, 0);

private:
    usblink::UsbLink& library_;
    forms::MessageBoxes& boxes_;
    QString title_;
};

}  // namespace boardlink

/*
 * Carries the program's traffic to the evaluation board through the USB library. LoadUSB comes
 * first, because the handle it stores in BoardHandle goes with each later transfer. Writes pack
 * their data into the value and index of a vendor request, while the read calls collect bytes in
 * the shared IoBuffer and assemble a number from them. UsbStatus keeps the outcome of the SPI and
 * ADC calls; the sensor calls and vendorRequest leave it alone.
 */
#include "link/board_link.h"

#include "platform/forms/services.h"
#include "platform/usblink/usblink.h"

#include <QFile>

namespace boardlink {

// A status outside the table yields nothing, which is how ShowUSBError knows to stay silent.
std::optional<QString> boardErrorMessage(int16_t status)
{
    switch (status) {
    case 1001: return QStringLiteral("1001 - NO DEVICES FOUND");
    case 1002: return QStringLiteral("1002 - CONNECTION ERROR");
    case 1003: return QStringLiteral("1003 - GET_STRING_DESC_FAILED");
    case 1004: return QStringLiteral("1004 - INVALID PATH");
    case 1005: return QStringLiteral("1005 - PATH NOT MATCHING");
    case 2001: return QStringLiteral("2001 - NO MATCHING DEVICE");
    case 3001: return QStringLiteral("3001 - NO DEVICE CONNECTED TO DRIVER");
    case 3002: return QStringLiteral("3002 - FIRMWARE FILE NOT FOUND");
    case 3003: return QStringLiteral("3003 - FIRMWARE FILE CORRUPTED");
    case 3004: return QStringLiteral("3004 - FIRMWARE DL FAILED");
    case 3005: return QStringLiteral("3005 - XFER INCOMPLETE");
    case 3006: return QStringLiteral("3006 - UNEXPECTED ENDPOINT ERROR");
    case 3007: return QStringLiteral("3007 - RESET FAILED");
    case 3008: return QStringLiteral("3008 - INVALID EP ADDRESS");
    case 3009: return QStringLiteral("3009 - BULK TRANSFER");
    case 3010: return QStringLiteral("3010 - NO FIRMWARE PRESENT");
    default: return std::nullopt;
    }
}

BoardLink::BoardLink(usblink::UsbLink& library, forms::MessageBoxes& boxes, QString applicationTitle)
    : library_(library), boxes_(boxes), title_(std::move(applicationTitle))
{
}

void BoardLink::LoadUSB(const QString& programFolder)
{
    int16_t count = 0;
    uint8_t buffer[128] = {};
    UsbStatus = library_.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer);
    if (count < 1) {
        boxes_.show(QStringLiteral("No Evaluation Board Found"), QStringLiteral(": %1").arg(UsbStatus),
                    forms::Icon::Exclamation);
        // Set only after the box above has been shown; from here on ShowUSBError returns at once,
        // so the user gets one message about the absent board instead of one per start-up step.
        NoBoardFlag = true;
    }
    ShowUSBError(UsbStatus);

    UsbStatus = library_.Connect(usblink::boardVendorId(), usblink::boardProductId(), buffer[0], &BoardHandle);
    ShowUSBError(UsbStatus);

    FirmwarePath = programFolder + QStringLiteral("/QX7310SPI.hex");
    // Download_Firmware reads PathBytes, so the conversion has to come before it.
    PathToBytes(FirmwarePath);
    UsbStatus = library_.Download_Firmware(BoardHandle, PathBytes.data());
    ShowUSBError(UsbStatus);

    UsbStatus = request(req::FirmwareInit);
    ShowUSBError(UsbStatus);
}

void BoardLink::USBWrite24(int /*bits*/, int32_t word)
{
    // The 24-bit word is split over two request fields: 0x123456 goes out as value 0x3456 and
    // index 0x12. Bits above the 24th are dropped.
    UsbStatus = request(req::Spi, word & 0xFFFF, (word & 0xFF0000) / 0x10000);
}

int32_t BoardLink::USBRead24()
{
    UsbStatus = library_.Vendor_Request(BoardHandle, req::Spi, 0, 0, kDirIn, 3, IoBuffer.data());
    // Low byte first: 0x56, 0x34, 0x12 gives 0x123456. The sum is formed whatever the status, so a
    // caller learns of a failure from UsbStatus.
    return IoBuffer[0] + 256 * IoBuffer[1] + 65536 * IoBuffer[2];
}

int32_t BoardLink::USBReadADC()
{
    UsbStatus = library_.Vendor_Request(BoardHandle, req::AdcRead, 0, 0, kDirIn, 3, IoBuffer.data());
    // Three bytes are requested but only the first two count, so the result lies in 0..65535.
    return IoBuffer[0] + 256 * IoBuffer[1];
}

int32_t BoardLink::I2CRead(int32_t sensorRegister)
{
    library_.Vendor_Request(BoardHandle, req::Sensor, sensorRegister, 0, kDirIn, 1, IoBuffer.data());
    return IoBuffer[0];
}

int16_t BoardLink::I2CWrite(int32_t data, int32_t sensorRegister)
{
    uint8_t zero = 0;
    // The data travels in the index field, with a length of 0; the status is returned and not
    // stored in UsbStatus.
    return library_.Vendor_Request(BoardHandle, req::Sensor, sensorRegister, data, kDirOut, 0, &zero);
}

void BoardLink::PathToBytes(const QString& path)
{
    // The library reads up to the zero byte; a path too long for the usual buffer gets a bigger
    // one rather than being cut (a cut path would name another file).
    const QByteArray bytes = QFile::encodeName(path);
    // One extra byte for the closing zero: a 512-byte path just fits the initial 513. The buffer
    // never shrinks.
    const size_t needed = static_cast<size_t>(bytes.size()) + 1;
    if (PathBytes.size() < needed)
        PathBytes.resize(needed);
    std::copy(bytes.begin(), bytes.end(), PathBytes.begin());
    PathBytes[bytes.size()] = 0;
}

void BoardLink::ShowUSBError(int16_t status)
{
    if (NoBoardFlag)
        return;
    if (auto message = boardErrorMessage(status))
        boxes_.show(*message, title_, forms::Icon::None);
}

int16_t BoardLink::request(int16_t code, int32_t value, int32_t index, bool keepStatus)
{
    uint8_t zero = 0;
    const int16_t status = library_.Vendor_Request(BoardHandle, code, value, index, kDirOut, 0, &zero);
    if (keepStatus)
        UsbStatus = status;
    return status;
}

int16_t BoardLink::vendorRequest(int16_t code, int32_t value, int32_t index, int32_t direction, int32_t length,
                                 uint8_t* buffer)
{
    return library_.Vendor_Request(BoardHandle, code, value, index, direction, length, buffer);
}

}  // namespace boardlink

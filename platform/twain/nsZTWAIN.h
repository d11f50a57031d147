#pragma once
// The scanner component: drives a TWAIN 1.x source through the source manager's entry point
// (ours, over SANE), lets the person choose the source, scans by native transfer and keeps
// the images as a list of pictures. Invisible; the image dialog makes one per scan.
#include "platform/twain/TwainTypes.h"
#include "platform/vcl/ExtCtrls.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace twain {

// Codes of the component, given in place of a TWAIN return code.
inline constexpr int kNotUsable = 0x8000;
inline constexpr int kManagerOpen = 0x8001;
inline constexpr int kSourceOpen = 0x8002;
inline constexpr int kSourceEnabled = 0x8003;
inline constexpr int kManagerNotOpen = 0x8004;
inline constexpr int kSourceNotEnabled = 0x8006;

using EntryPoint = TW_UINT16 (*)(TW_IDENTITY*, TW_IDENTITY*, TW_UINT32, TW_UINT16, TW_UINT16, TW_MEMREF);

// A packed DIB (header, colour table, rows bottom-up) as a picture: 8 bits per pixel stay
// 8 bits (with the DIB's colour table), anything else becomes 24 bits. Null when the block is no DIB.
QImage DibToImage(const unsigned char* dib, size_t size);

} // namespace twain

using TScanningFailureEvent = std::function<void(QObject* Sender, long code, long status)>;
using TNextScanningEvent = std::function<void(QObject* Sender, long RemainCount, bool& IsCancel)>;
using TBeforeImageGettingEvent = std::function<void(QObject* Sender, bool& take, twain::TW_HANDLE dib)>;

class nsZTWAIN : public TPanel {
    Q_OBJECT
public:
    explicit nsZTWAIN(QWidget* parent = nullptr);
    ~nsZTWAIN() override;

    bool InitTWAIN();
    void ExitTWAIN();
    bool IsUsableTWAIN() const { return entry_ != nullptr; }
    int CallDSMEntry(twain::TW_IDENTITY* destination, twain::TW_UINT32 group, twain::TW_UINT16 dat, twain::TW_UINT16 msg,
                     twain::TW_MEMREF data);

    int OpenDSM();
    bool OpenDataSourceManager();
    int CloseDSM();
    int SelectDS();
    int SelectDataSourceFromUI();
    int OpenDS();
    int CloseDS();
    bool CloseDataSource();
    int EnableDS();
    int DisableDS();
    bool MakeDataSouceList();
    int GetDataSouceCount() const { return static_cast<int>(sources_.size()); }
    bool SelectDataSourceFromName(const QString& name);

    bool Scan();
    bool IsEnableDS() const { return sourceEnabled_; }
    bool IsUsingTWAIN() const { return sourceEnabled_; }
    // Takes what the source has to tell (an image ready, a close request) and acts on it;
    // false when the source is not enabled or had nothing.
    bool TranslateMessage();

    void SetShowUI(bool value) { showUI_ = value; }
    bool GetShowUI() const { return showUI_; }
    void SetModalUI(bool value) { modalUI_ = value; }
    bool GetModalUI() const { return modalUI_; }

    int GetPictureCount() const { return static_cast<int>(pictures_.size()); }
    // The current picture, or null.
    const QImage* GetPicture() const;
    int GetCurrentPictureIndex() const { return current_; }
    void SetCurrentPictureIndex(int index);
    const QImage* MoveLastPicture();
    bool DeletePicture(int index);
    bool DeleteAllPicture();
    // Writes the picture as the file name's type says: ".png", ".jpg"/".jpeg" (quality 1 to
    // 100, else the default), ".bmp"; false for any other name, a bad index or a failed write.
    bool SavePicture(int index, const QString& fileName, int quality) const;
    bool CopyToClipboard(int index) const;

    // Capabilities of the open source. A read fills CAPData and the container's fields below;
    // out (may be null) receives a one value: an integer as std::int32_t, FIX32 as float, a
    // text with its terminating zero (room for 256 bytes).
    bool GetParameterFromCapability(twain::TW_UINT16 cap, twain::TW_UINT16 itemType, void* out);
    bool SetParameterFromOneValue(twain::TW_UINT16 cap, twain::TW_UINT16 itemType, double value);
    // The text of one item of a container.
    static QString FillOutputString(twain::TW_UINT16 itemType, const void* item);
    int GetCAPDataCount() const { return static_cast<int>(CAPData.size()); }

    QString GetAUTHOR();
    QString GetCAPTION();
    QString GetTIMEDATE();
    int GetCOMPRESSION();
    int GetPIXELTYPE();
    int GetUNITS();
    int GetXFERMECH();
    double GetBRIGHTNESS();
    double GetCONTRAST();
    int GetIMAGEFILEFORMAT();
    int GetORIENTATION();
    double GetSHADOW();
    double GetXRESOLUTION();
    double GetYRESOLUTION();
    double GetROTATION();
    double GetTHRESHOLD();
    double GetXSCALING();
    double GetYSCALING();
    int GetBITDEPTH();
    bool SetCAPTION(const QString& text);

    QStringList CAPData;
    int StructureType = 0;
    double FRAME_Left = 0;
    double FRAME_Top = 0;
    double FRAME_Right = 0;
    double FRAME_Bottom = 0;
    int ARRAY_NumItems = 0;
    int ENUMERATION_ItemType = 0;
    int ENUMERATION_NumItems = 0;
    int ENUMERATION_CurrentIndex = 0;
    int ENUMERATION_DefaultIndex = 0;
    QString RANGE_MinValue;
    QString RANGE_MaxValue;
    QString RANGE_StepSize;
    QString RANGE_DefaultValue;
    QString RANGE_CurrentValue;

    int LastError = 0;
    int LastStatus = 0;

    TBeforeImageGettingEvent OnBeforeImageGetting;
    TScanningFailureEvent OnScanningSuccess;
    TNextScanningEvent OnNextScanning;
    TScanningFailureEvent OnScanningCancel;
    TScanningFailureEvent OnScanningFailure;
    TScanningFailureEvent OnCancelBeforeScanning;
    std::function<void(QObject* Sender)> OnDataSourceEvent;

    // The entry point InitTWAIN takes: the program's source manager unless a test set another.
    static twain::EntryPoint SetEntryPoint(twain::EntryPoint entry);

private:
    int NativeXfer();
    void ScanBitmap(twain::TW_HANDLE dib);
    int ReadCondition();
    // The scan's first failure: a failed transfer, or a scan that could not start.
    void KeepFailure(int code, int status);
    // The line a typed reader takes: by the container's type, or at the enumeration's current
    // index whatever the container; none when the read failed or no line fits.
    std::optional<QString> CapabilityLine(twain::TW_UINT16 cap, twain::TW_UINT16 itemType, bool atEnumerationIndex);
    int IntCapability(twain::TW_UINT16 cap, twain::TW_UINT16 itemType, bool atEnumerationIndex = false);
    double RealCapability(twain::TW_UINT16 cap, twain::TW_UINT16 itemType, double failure);
    void ReadContainer(const twain::TW_CAPABILITY& capability, void* out);

    twain::EntryPoint entry_ = nullptr;
    twain::TW_IDENTITY app_{};
    twain::TW_IDENTITY source_{};
    std::vector<twain::TW_IDENTITY> sources_;
    bool managerOpen_ = false;
    bool sourceOpen_ = false;
    bool sourceEnabled_ = false;
    bool showUI_ = false;
    bool modalUI_ = false;
    std::vector<std::shared_ptr<QImage>> pictures_;
    int current_ = 0;
    int scanFailure_ = 0;
    int scanFailureStatus_ = 0;
};

// SPDX-License-Identifier: MIT
// The sheet: owns the open file and the stream layout, keeps the page set,
// identifies every chosen file, takes dropped files and shows the open
// file's path in its caption.
#pragma once

#include "Platform.h"

#include "CFile.h"
#include "CFilePass.h"
#include "FileKind.h"
#include "PayloadReader.h"
#include "StreamLayout.h"
#include "container/StreamList.h"
#include "disc/DiscCheck.h"

#include <memory>
#include <vector>

#include <string>

// "orvane: NAME: REASON" on standard error, for a name from the command line
// that cannot be opened.
void ReportUnopenedName(const char* pszName, const char* pszReason);

// The sheet's caption for a file name.
std::string CaptionText(const std::string& strName);

class CMother : public CPropertySheet {
public:
    static const CRuntimeClass classCMother;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCMother; }

    CMother(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    // Closes the file if it is open.
    ~CMother() override;

    static const MessageMap& GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

    BOOL OnInitDialog() override;

    // Adds the Program page, identifies the named file (none when empty) and
    // runs the sheet until the user closes it.
    virtual INT_PTR DoModalWithFile(LPCTSTR pszName);

    // Replaces the open file and the analysis pages by those of the named
    // file. 1 when a page was added for it.
    int IdentifyFile(LPCTSTR pszName);
    // Adds the page and sets its shown flag.
    void AddAnalysisPage(CPropertyPage* pPage);
    // Removes the System, Video and Audio pages that are in the sheet, the
    // pages of further streams, the Streams page and the Disc and Rate
    // pages.
    void RemoveAnalysisPages();
    // Adds Video 01 (when bVideo01) and a page for each further MPEG video
    // stream of the stream list, then Audio 01 (when bAudio01) and the
    // further audio streams' pages, "Video 02", "Audio 02"... in stream
    // order, then the Streams page (and the Disc and Rate pages for MPEG
    // video); returns the first page added. With
    // bListedFirst, the list's first stream of a kind without Video 01 or
    // Audio 01 becomes that page (a transport stream's MPEG audio declared
    // as private data).
    CPropertyPage* AddStreamPages(int bVideo01, int bAudio01, bool bListedFirst = false);
    // Where a page of stream nStream of the list reads: the open file at
    // the stream's own offset, or its payload taken out of the transport
    // packets from 0. nOffset is set to where to begin.
    CReader& StreamReader(int nStream, int64_t& nOffset);
    // Those pages ("Video 02", "Audio 02"...), in the order added.
    const std::vector<std::unique_ptr<CPropertyPage>>& StreamPages() const { return m_streamPages; }

    // Where the Video and the Audio page read from the stream layout's
    // offsets: the open file, or for a transport stream the payloads that
    // identification took out of its packets.
    CReader& VideoReader() { return m_bTransport ? static_cast<CReader&>(m_videoPayload) : m_file; }
    CReader& AudioReader() { return m_bTransport ? static_cast<CReader&>(m_audioPayload) : m_file; }

    StreamLayout m_layout{0, 0};
    CFile m_file;
    // Why the last open failed; empty when it did not.
    CFileError m_openError;
    int m_bTransport = 0;
    CPayloadReader m_videoPayload;
    CPayloadReader m_audioPayload;
    // Every stream of the open file, found at identification; the figures
    // of the whole-file pass once it has ended.
    FileStreams m_streams;

    // The whole-file pass of the open file, on a worker thread.
    const CFilePass& FilePass() const { return m_pass; }
    // Starts it anew over the open file.
    void StartFilePass();
    // Stops it and waits for its worker; the quick figures stay.
    void CancelFilePass();

    // The disc target the Disc page checks for and the Rate page draws the
    // limit of; kept from file to file.
    DiscTarget m_discTarget = DiscTarget::Auto;
    // Sets it and shows it on both pages.
    void SetDiscTarget(DiscTarget target);
    // The open file's streams and figures against that target.
    DiscVerdict CheckOpenFile() const { return CheckDisc(m_streams, m_kind, m_discTarget); }

protected:
    // The pages of streams beyond Video 01 and Audio 01, made for this file.
    std::vector<std::unique_ptr<CPropertyPage>> m_streamPages;
    std::vector<std::unique_ptr<CPayloadReader>> m_streamPayloads;

    // The stream list of the file just identified as kind; the file stays
    // where identification left it.
    void FindStreams(FileKind kind);
    FileKind m_kind = FileKindNotMpeg;
    int64_t m_nStreamsStart = 0;
    // Last of the members: it ends, and its worker with it, first.
    CFilePass m_pass;
    void OnFilePassChanged();
    // After the Streams page: the Disc and Rate pages, for a file with MPEG
    // video.
    void AddDiscPages();
    bool m_bDiscPagesShown = false;
    // Adds Video 01 and then Audio 01 for the streams the transport stream
    // holds, the first of them active; with neither, the report.
    int IdentifyTransportStream(LPCTSTR pszName);

    void OnPaint();
    void OnDropFiles(HDROP hDropInfo);
    void OnFileOpen();
    void OnEditCopy();
};

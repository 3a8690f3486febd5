#include "CVideoPage.h"

#include "Resources.h"

const CRuntimeClass CVideoPage::classCVideoPage = {"CVideoPage", &CreateObjectOf<CVideoPage>, &CObject::classCObject};

CVideoPage::CVideoPage() : CPropertyPage(IDD_VIDEO_PAGE) {}

CVideoPage::~CVideoPage() = default;

const MessageMap& CVideoPage::GetThisMessageMap() {
    static const MessageMap map(&CPropertyPage::GetThisMessageMap(), {
        MapMessage(WM_CREATE, &CVideoPage::OnCreate),
    });
    return map;
}

// Hook: nothing is exchanged yet.
void CVideoPage::DoDataExchange(CDataExchange*) {}

// Hook: the page's creation-time analysis goes after the default creation.
int CVideoPage::OnCreate(LPCREATESTRUCT) {
    return int(Default());
}

// Identifiers of the test resources.
#define IDM_FRAME 25101
#define IDR_MAIN 25101
#define IDD_SAMPLE 201
#define ID_FILE_NEW 25200
#define ID_FILE_OPEN 25201
#define ID_FILE_MRU 57616
#define ID_APP_EXIT 57665
#define IDC_NAME 1001
#define IDC_CREATE (IDC_NAME + 1)
// 0x3EB is 1003, one above IDC_CREATE, which works out to 1002.
#define IDC_LIST 0x3EB

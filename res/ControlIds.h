// SPDX-License-Identifier: MIT
// The ids of the controls the program addresses, by page. The templates, the
// pages and the tests all take them from here. Pages may reuse a number; two
// controls of one page never share one.
#pragma once

// Program page
constexpr int IDC_OPEN = 1000;
constexpr int IDC_PLAY = 1065;

// Audio page
constexpr int IDC_COPYRIGHT = 1020;
constexpr int IDC_ORIGINAL = 1021;
constexpr int IDC_PADDING = 1022;
constexpr int IDC_PROTECTION = 1023;
constexpr int IDC_LAYER_I = 1024;  // II and III follow
constexpr int IDC_LAYER_II = 1025;
constexpr int IDC_LAYER_III = 1026;
constexpr int IDC_SAMPLE_FREQ = 1027;
constexpr int IDC_MONO = 1030;
constexpr int IDC_STEREO = 1031;
constexpr int IDC_DUAL = 1032;
constexpr int IDC_JOINT = 1033;
constexpr int IDC_BANDS_4 = 1034;  // 8, 12 and 16 follow, by mode extension
constexpr int IDC_BANDS_8 = 1035;
constexpr int IDC_BANDS_12 = 1036;
constexpr int IDC_BANDS_16 = 1037;
constexpr int IDC_BANDS = 1038;
constexpr int IDC_STD_1 = 1059;
constexpr int IDC_STD_2 = 1060;
constexpr int IDC_STD_25 = 1061;
constexpr int IDC_AUDIO_BAR_FRAME = 1062;
constexpr int IDC_AUDIO_BITRATE = 1063;
constexpr int IDC_AUDIO_UNIT = 1064;

// System page
constexpr int IDC_VIDEO_BOUND = 1020;
constexpr int IDC_FIXED = 1042;
constexpr int IDC_SYSTEM_CSPS = 1043;
constexpr int IDC_AUDIO_LOCK = 1044;
constexpr int IDC_VIDEO_LOCK = 1045;
constexpr int IDC_RATE_BOUND = 1049;
constexpr int IDC_SYSTEM_UNIT = 1050;
constexpr int IDC_AUDIO_BOUND = 1051;
constexpr int IDC_STREAM_COUNT = 1052;

// Video page
constexpr int IDC_USER_DATA = 1007;
constexpr int IDC_LOAD_MATRIX = 1039;
constexpr int IDC_VIDEO_CSPS = 1040;
constexpr int IDC_USER_DATA_LABEL = 1041;
constexpr int IDC_WIDTH = 1052;
constexpr int IDC_HEIGHT = 1053;
constexpr int IDC_FRAME_RATE = 1054;
constexpr int IDC_VIDEO_BITRATE = 1055;
constexpr int IDC_VIDEO_UNIT = 1056;
constexpr int IDC_VBV = 1058;

// The Streams page.
constexpr int IDC_STREAM_LIST = 1070;
// The whole-file pass: what it did, how far it is, and its Cancel button.
constexpr int IDC_PASS_STATUS = 1071;
constexpr int IDC_PASS_PROGRESS = 1072;
constexpr int IDC_PASS_CANCEL = 1073;

// The Disc page: the target, the verdict, the rules, the chosen rule's text.
constexpr int IDC_DISC_TARGET = 1080;
constexpr int IDC_DISC_VERDICT = 1081;
constexpr int IDC_DISC_RULES = 1082;
constexpr int IDC_DISC_RULE_TEXT = 1083;
// The Rate page: what the graphs show, or that they come with the pass.
constexpr int IDC_RATE_STATUS = 1085;

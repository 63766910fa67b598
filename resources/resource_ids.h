#pragma once
// Resource ids shared by the .rc file and the code.
#define IDI_KOVIRA 1

// The language indicator's pictures in the notification area.
#define IDI_TRAY_TAM_GLOBAL 201
#define IDI_TRAY_TAM_SINGLE 202
#define IDI_TRAY_OL_GLOBAL 203
#define IDI_TRAY_OL_SINGLE 204
#define IDI_TRAY_INDIC_GLOBAL 205
#define IDI_TRAY_INDIC_SINGLE 206

#pragma once

// The vocabulary of the device-control protocol: message ids, frame flags and
// the sub-codes and code values that travel in the first payload words.
// Every enum has a fixed 8- or 32-bit underlying type so that any value read
// off the wire can be held in it without undefined behaviour.

#include <cstdint>

// Message id, byte 5 of the frame header.
enum carillo_message_id : unsigned char {
    CARILLO_ID_INVALID_ID = 0,
    CARILLO_ID_PING = 1,
    CARILLO_ID_ADVERTIZE_HARD_INFO = 2,
    CARILLO_ID_GET_HARD_INFO = 3,
    CARILLO_ID_GET_SOFT_INFO = 4,
    CARILLO_ID_REBOOT = 5,
    CARILLO_ID_TRIGGER_SYSTEM_EVENT = 6,
    CARILLO_ID_TRIGGER_APP_EVENT = 7,
    CARILLO_ID_TEST = 8,
    CARILLO_ID_GET_INFO = 9,
    CARILLO_ID_FILE_OPEN = 10,
    CARILLO_ID_FILE_CLOSE = 11,
    CARILLO_ID_FILE_GET = 12,
    CARILLO_ID_FILE_POST = 13,
    CARILLO_ID_GET_SYSTEM_STATUS = 14,
    CARILLO_ID_SET_SYSTEM_STATE = 15,
    CARILLO_ID_RESET_SYSTEM_STATE = 16,
    CARILLO_ID_SUBSCRIBE_SYSTEM_STATE = 17,
    CARILLO_ID_GET_APP_PARAMETER = 18,
    CARILLO_ID_SET_APP_PARAMETER = 19,
    CARILLO_ID_RESET_APP_PARAMETER = 20,
    CARILLO_ID_SUBSCRIBE_APP_PARAMETER = 21,
    CARILLO_ID_CREATE_PARAMETER_LIST = 22,
    CARILLO_ID_GET_APP_STRING = 23,
    CARILLO_ID_SET_APP_STRING = 24,
    CARILLO_ID_RESET_APP_STRING = 25
};

// The highest id with a name; ids above it read "UNRECOGNIZED ID".
static const int CARILLO_ID_LAST = CARILLO_ID_RESET_APP_STRING;

// Flag bits, byte 4 of the frame header.
enum : unsigned char {
    CARILLO_FLAG_REPLY = 0x01,         // answers the peer's frame with the same id and sequence
    CARILLO_FLAG_PEND = 0x02,          // on a reply: the sender wants an ACK or NACK for it
    CARILLO_FLAG_NACK = 0x04,          // on a reply: NACK, payload word 0 is the error code
    CARILLO_FLAG_NO_ACK = 0x08,        // on a device message: no ACK or NACK wanted
    CARILLO_FLAG_LITTLE_ENDIAN = 0x80  // payload and payload checksum are little-endian
};

// Word 0 of TRIGGER SYSTEM EVENT, both directions.
enum carillo_system_event : uint32_t {
    CARILLO_SE_CONNECT = 0,
    CARILLO_SE_DISCONNECT = 1,
    CARILLO_SE_LOCK_CHANGES = 2,
    CARILLO_SE_UNLOCK_CHANGES = 3,
    CARILLO_SE_IDENTIFY = 4,
    CARILLO_SE_SYNC_CURRENT_STATE = 6,
    CARILLO_SE_SYNC_OK = 7,
    CARILLO_SE_BEGIN_UPDATE = 8,
    CARILLO_SE_PROCESS_FILES = 10,
    CARILLO_SE_ENABLE_TUNNEL = 16
};

// Word 0 of TRIGGER APP EVENT.
enum carillo_application_event : uint32_t {
    CARILLO_AE_LOAD_SNAPSHOT = 1,
    CARILLO_AE_STORE_SNAPSHOT = 2,
    CARILLO_AE_DELETE_SNAPSHOT = 3,
    CARILLO_AE_NAME_SNAPSHOT = 5,
    CARILLO_AE_SHOW_READY = 6,
    CARILLO_AE_PUSH_SHOW = 7,
    CARILLO_AE_WRITE_SHOW = 8,
    CARILLO_AE_SET_SHOW = 9,
    CARILLO_AE_SHOW_OK = 10,
    CARILLO_AE_TRANSPORT = 11
};

// Word 1 of CONNECT.
enum carillo_connect_code : uint32_t {
    CARILLO_CONNECT_NORMAL = 0,  // the full connection of a mixer
    CARILLO_CONNECT_FAST = 1     // the short connection that polls a speaker
};

// Word 1 of DISCONNECT, both directions.
enum carillo_disconnect_code : uint32_t {
    CARILLO_DISCONNECT_DEVICE_REQUEST = 0,
    CARILLO_DISCONNECT_USER_REQUEST = 1,
    CARILLO_DISCONNECT_WRONG_DEVICE = 2,
    CARILLO_DISCONNECT_VERSION_MISMATCH = 3,
    CARILLO_DISCONNECT_UPDATING = 4,
    CARILLO_DISCONNECT_SNAPSHOT_SYNC = 5,
    CARILLO_DISCONNECT_SHOW_LOADED = 6,
    CARILLO_DISCONNECT_SHOW_SYNC = 7
};

// Boot code, SET SYSTEM STATE 1 and the GET SYSTEM STATUS 1 reply.
enum carillo_boot_code : uint32_t {
    CARILLO_BOOT_CODE_UPDATE = 1
};

// Word 0 of GET SYSTEM STATUS and SET SYSTEM STATE and of their replies.
enum carillo_status_code : uint32_t {
    CARILLO_STATUS_BOOT_CODE = 1,
    CARILLO_STATUS_MAX_MESSAGE_WORDS = 2,
    CARILLO_STATUS_DEVICE_NAME = 3,
    CARILLO_STATUS_IP_ADDRESS = 4,
    CARILLO_STATUS_LOCK_STATUS = 5,
    CARILLO_STATUS_STATIC_IP_CONFIG = 6,
    CARILLO_STATUS_SUBDEVICE_NAME = 7,
    CARILLO_STATUS_TRANSPORT = 8,
    CARILLO_STATUS_MULTITRACK = 9,
    CARILLO_STATUS_MUSIC = 10,
    CARILLO_STATUS_NETWORK_CONFIG = 18,
    CARILLO_STATUS_SITE_SURVEY = 19
};

// Word 0 of GET INFO.
enum carillo_info_code : uint32_t {
    CARILLO_INFO_FILE = 2,  // information on an open file
    CARILLO_INFO_SHOW = 5   // show information
};

// Word 0 of FILE OPEN, bits 0 to 30 (bit 31 set opens for reading).
enum carillo_file_type : uint32_t {
    CARILLO_FILE_FIRMWARE = 1,
    CARILLO_FILE_IMAGE = 3,
    CARILLO_FILE_SHOW = 4,
    CARILLO_FILE_STATE = 5,
    CARILLO_FILE_NOTES = 6,
    CARILLO_FILE_BROWSE = 7
};

// The word of a NACK. Handlers return 0 for success.
enum carillo_error_code : uint32_t {
    CARILLO_ERROR_BAD_CHECKSUM = 6,
    CARILLO_ERROR_BAD_LENGTH = 7,
    CARILLO_ERROR_UNIMPLEMENTED = 8,
    CARILLO_ERROR_INVALID_ID = 9,
    CARILLO_ERROR_UNHANDLED_CODE = 10,
    CARILLO_ERROR_INVALID_APP_ID = 11,
    CARILLO_ERROR_INVALID_VALUE = 12
};

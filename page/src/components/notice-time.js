// A notice of the application (e.g. that the text was restored) stays this long (ms).
export const NOTICE_MS = 8000

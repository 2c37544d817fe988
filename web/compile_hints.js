//# allFunctionsCalledOnLoad
// (Above, for Chromium: compile every function of the program's script while it loads, not at its
// first call; nearly all of them run before the first frame.)

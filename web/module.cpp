// The module has no main: the page calls the functions its binding exports.

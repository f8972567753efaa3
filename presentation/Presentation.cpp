// The presentation library's first unit; its components live beside it.

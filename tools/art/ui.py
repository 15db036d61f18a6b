def add_all(c):
    pass

// filled by the object store

INSERT INTO 商品マスタ (商品ID, 商品名, 仕入) VALUES ('G～1', '前', 5)
